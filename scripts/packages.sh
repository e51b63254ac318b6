# The Debian packages that the project installs, and pinned downloads from Debian's archive.

BUILD_PACKAGES=(
    g++-mingw-w64-i686-win32 mingw-w64-tools libz-mingw-w64-dev
    cmake ninja-build meson make nasm pkg-config gcc python3 dpkg-dev xz-utils
    librsvg2-bin doctest-dev libwine-dev libwine:i386 poppler-data
)
DIST_PACKAGES=(wixl msitools)
RUN_PACKAGES=(wine wine32:i386 wine64 xvfb xauth fonts-wine fonts-liberation fonts-wqy-microhei)
TEST_PACKAGES=(clang-format git xdotool imagemagick qpdf poppler-utils ghostscript)

as_root() {
    if ((EUID == 0)); then "$@"; else sudo "$@"; fi
}

is_installed() {
    local states
    states=$(dpkg-query -W -f '${db:Status-Status}\n' "$@" 2>/dev/null) && ! grep -qvx installed <<<"$states"
}

ensure_packages() {
    command -v dpkg-query >/dev/null || die "this script needs Debian 12"
    is_installed "$@" && return
    local package missing=()
    for package; do
        is_installed "$package" || missing+=("$package")
    done
    say "Installing ${missing[*]}"
    as_root dpkg --add-architecture i386
    refresh_package_lists
    quietly as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
}

refresh_package_lists() {
    as_root apt-get -qq update >&2 || say "Some package lists could not be refreshed; going on with what there is"
}

# The address of the archive from which this machine takes Debian 12.
debian_archive() {
    apt-get indextargets --format '$(REPO_URI)' 'Label: Debian' 'Codename: bookworm' | sed -n 1p
}

# private_apt ARGS...: apt-get on source lists of our own, so that the machine's set-up stays as it is.
private_apt() {
    local home=$OVD_CACHE/apt
    apt-get -qq -o Dir::Etc::SourceParts="$home/sources" -o Dir::Etc::SourceList=/dev/null \
        -o Dir::State::Lists="$home/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= \
        -o APT::Sandbox::User="$(id -un)" "$@"
}

update_private_apt() {
    local archive keys=signed-by=/usr/share/keyrings/debian-archive-keyring.gpg
    [[ $(debian_archive) ]] || refresh_package_lists
    archive=$(debian_archive)
    [[ $archive ]] || die "apt knows no archive of Debian 12"
    mkdir -p "$OVD_CACHE/apt/sources" "$OVD_CACHE/apt/lists/partial"
    cat >"$OVD_CACHE/apt/sources/orvela.list" <<EOF
deb-src [$keys] $archive bookworm main
deb-src [$keys] $archive trixie main
deb [$keys arch=$(dpkg --print-architecture)] $archive bookworm-backports main
EOF
    private_apt update
}

has_checksum() { [[ -f $1 ]] && sha256sum --status --check <<<"$2  $1"; }

# download FILE SHA256 APT-ARGS...: puts FILE into the download cache, unless it is there, and checks it.
download() {
    local file=$OVD_CACHE/downloads/$1 checksum=$2
    has_checksum "$file" "$checksum" && return
    say "Downloading $1"
    mkdir -p "$OVD_CACHE/downloads"
    rm -f "$file"
    quietly update_private_apt
    (cd "$OVD_CACHE/downloads" && quietly private_apt "${@:3}")
    has_checksum "$file" "$checksum" || die "the archive no longer serves $1 with the pinned checksum"
}
