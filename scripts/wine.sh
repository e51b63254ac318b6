# Running Windows programs: Wine, emulation where the kernel runs no 32-bit code, prefixes and a private display.

WINE_LOADER=/usr/lib/wine/wine
QEMU_VERSION=1:10.0.2+ds-2+deb13u1~bpo12+1
QEMU_SHA256=10a2dec99f2b2d0b1097ff0375aea35b89322d6631fc96700511b02e05bf6fef

export WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all} WINESERVER=/usr/lib/wine/wineserver64
# Wine reads file names in the locale's encoding.
export LANG=${LANG:-C.UTF-8}
# With the debugger left on, a crash would wait for a click for ever.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winedbg.exe=;winemenubuilder.exe="

kernel_runs_32_bit() { "$WINE_LOADER" --version >/dev/null 2>&1; }

ensure_wine() {
    ensure_packages "${RUN_PACKAGES[@]}"
    local version
    version=$(dpkg-query -W -f '${Version}' wine32:i386)
    EMULATION=$OVD_CACHE/emulation-$(digest <<<"$version $QEMU_VERSION")
    BASE_PREFIX=$OVD_CACHE/prefix-$(digest <<<"$version ${RUN_PACKAGES[*]} $(declare -f make_base_prefix link_printers_key)")
    if kernel_runs_32_bit; then
        export OVD_WINE=$WINE_LOADER
    else
        make_once "$EMULATION" make_emulation
        export OVD_WINE=$EMULATION/wine
    fi
    make_once "$BASE_PREFIX" make_base_prefix
}

# Wine starts every child process through the "wine-preloader" beside its loader. In a private copy of Wine's
# tree that file is a script that starts the emulator.
make_emulation() {
    say "This kernel runs no 32-bit programs: setting up user-mode emulation"
    local package=qemu-user_${QEMU_VERSION/:/%3a}_amd64.deb tree=$EMULATION/usr/lib/wine
    download "$package" "$QEMU_SHA256" download "qemu-user=$QEMU_VERSION"
    dpkg-deb --fsys-tarfile "$OVD_CACHE/downloads/$package" |
        tar -x -C "$EMULATION" --strip-components=3 ./usr/bin/qemu-i386
    mkdir -p "$tree"
    cp "$WINE_LOADER" "$tree/wine"
    ln -s "$WINESERVER" "$tree/wineserver"
    ln -s /usr/lib/i386-linux-gnu "$EMULATION/usr/lib/"
    ln -s /usr/share "$EMULATION/usr/"
    printf '#!/bin/sh\nexec "%s" "$@"\n' "$EMULATION/qemu-i386" >"$tree/wine-preloader"
    printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$EMULATION/qemu-i386" "$tree/wine" >"$EMULATION/wine"
    chmod +x "$tree/wine-preloader" "$EMULATION/wine"
}

# The untouched Windows XP prefix of which every other one is a copy.
make_base_prefix() {
    say "Making a Wine prefix (once)"
    (
        export WINEPREFIX=$BASE_PREFIX
        unset DISPLAY
        quietly "$OVD_WINE" wineboot --init
        quietly "$OVD_WINE" winecfg -v winxp
        "$WINESERVER" --wait
        link_printers_key
        # Wine links the user's folders to the real home folder; nothing of ours should land there.
        find "$WINEPREFIX/drive_c/users" -type l -delete -exec mkdir {} \;
    )
}

# Windows shows the printers' keys in a second place, where the settings pages look for them; Wine does not. None of
# Wine's tools makes a registry link, so it is written into the stored registry while no server runs.
link_printers_key() {
    local target='\Registry\Machine\System\CurrentControlSet\Control\Print\Printers'
    printf '\n[%s]\n#link\n"SymbolicLinkValue"=hex(6):%s\n' \
        'Software\\Microsoft\\Windows NT\\CurrentVersion\\Print\\Printers' \
        "$(printf %s "$target" | iconv -t UTF-16LE | od -An -v -tx1 | xargs | tr ' ' ,)" >>"$WINEPREFIX/system.reg"
}

# Copies the base prefix to $WINEPREFIX. The system's libraries, which nothing writes to, are only linked.
clone_prefix() {
    local heavy='.*\.(dll|drv|cpl|ocx|ax|acm|sys|exe|tlb|nls)'
    mkdir -p "$WINEPREFIX"
    (
        cd "$BASE_PREFIX"
        find . -regextype posix-extended ! \( -type f -regex "$heavy" \) -print0 |
            tar -c --null --no-recursion -T - | tar -x -C "$WINEPREFIX"
        find . -regextype posix-extended -type f -regex "$heavy" -printf '%P\0' |
            xargs -0 sh -c 'cp -fl --parents -t "$0" "$@" 2>/dev/null || cp -f --parents -t "$0" "$@"' "$WINEPREFIX"
    )
}

# Starts the prefix's server; false when it runs already. It stays for the given seconds after the last program,
# so that the next one starts at once.
start_server() { "$WINESERVER" "-p$1" </dev/null &>/dev/null; }

# Starts Wine's services away from the caller's output, which they would otherwise hold open.
start_services() { "$OVD_WINE" cmd /c exit </dev/null &>/dev/null; }

stop_wine() {
    "$WINESERVER" --kill 2>/dev/null || true
    "$WINESERVER" --wait
}

# Starts a private X server, sets DISPLAY and DISPLAY_PID.
start_display() {
    local number pipe
    exec {pipe}< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset </dev/null 2>/dev/null)
    DISPLAY_PID=$!
    read -r -t 60 -u "$pipe" number || die "Xvfb did not start"
    exec {pipe}<&-
    export DISPLAY=:$number
}

# Makes the prefix of "./ovd run" the current one. Without a display of the user's, a private one is started that
# lives as long as the prefix's server.
enter_project_prefix() {
    ensure_wine
    export WINEPREFIX=$OVD_BUILD/prefix
    make_once "$WINEPREFIX" clone_prefix
    local lock shown=${DISPLAY:-private}
    exec {lock}>"$WINEPREFIX.lock"
    flock "$lock"
    # Wine's desktop process stays on the display where it began.
    if [[ $(cat "$WINEPREFIX/shown-on" 2>/dev/null) != "$shown" ]]; then
        stop_wine
        echo "$shown" >"$WINEPREFIX/shown-on"
    fi
    if start_server 120 {lock}>&-; then
        if [[ $shown == private ]]; then
            start_display {lock}>&-
            ("$WINESERVER" --wait; kill "$DISPLAY_PID") </dev/null &>/dev/null {lock}>&- &
        fi
        echo "$DISPLAY" >"$WINEPREFIX/display"
        start_services {lock}>&-
    fi
    export DISPLAY=$(<"$WINEPREFIX/display")
    provision_if_stale {lock}>&-
    exec {lock}>&-
}

# run_windows PROGRAM [ARGS]: runs a path, a name in the build's bin folder or one of Wine's own programs.
run_windows() {
    local program=$1 candidate
    for candidate in "$1" "$OVD_BUILD/bin/$1" "$OVD_BUILD/bin/$1.exe"; do
        if [[ -f $candidate ]]; then
            program=$(readlink -f "$candidate")
            break
        fi
    done
    "$OVD_WINE" "$program" "${@:2}"
}

# The name by which Windows programs know a file of this machine.
windows_path() {
    local path
    path=$(readlink -m "$1")
    printf 'Z:%s\n' "${path//\//\\}"
}
