# Locations and small functions for all the project's scripts.

export OVD_ROOT=$(readlink -f "$(dirname "${BASH_SOURCE[0]}")/..")
export OVD_BUILD=$(readlink -m "${OVD_BUILD:-$OVD_ROOT/build}")
export OVD_CACHE=$(readlink -m "${OVD_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvela}")
OVD_JOBS=${OVD_JOBS:-$(nproc)}

say() { printf 'ovd: %s\n' "$*" >&2; }

die() {
    say "$*"
    exit 1
}

# Runs a command or function that stops at its first error, and shows its output only when it fails.
quietly() {
    local log status
    log=$(mktemp)
    # In the background, because testing a subshell's result directly would switch "set -e" off inside it.
    (set -e; "$@") </dev/null >"$log" 2>&1 &
    wait $! && status=0 || status=$?
    ((status == 0)) || tail -n 60 "$log" >&2
    rm -f "$log"
    ((status == 0)) || die "failed: $*"
}

# make_once FOLDER COMMAND...: fills FOLDER by COMMAND unless an earlier run has completed it. Safe against
# interruption and against several runs at once.
make_once() {
    local folder=$1 lock
    [[ -e $folder/.complete ]] && return
    mkdir -p "$(dirname "$folder")"
    exec {lock}>"$folder.lock"
    flock "$lock"
    if [[ ! -e $folder/.complete ]]; then
        rm -rf "$folder"
        mkdir "$folder"
        "${@:2}" {lock}>&-
        touch "$folder/.complete"
    fi
    exec {lock}>&-
}

# A short digest of standard input, to name a cached folder after its recipe.
digest() { sha256sum | cut -c1-12; }
