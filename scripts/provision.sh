# What a prefix gets from the build. Each provide_NAME step is harmless when repeated.

PROVISIONS=(fonts queue viewer)

provide_queue() { "$OVD_WINE" "$OVD_BUILD/bin/OVDQueue.exe" install; }
provide_viewer() { "$OVD_WINE" regsvr32 /s "$(windows_path "$OVD_BUILD/bin/KXViewer.dll")"; }

# Pages and dialogs ask for Windows' own fonts. Debian's Wine neither finds those that it brings nor knows the stand-ins
# for the others. Tahoma, the font of dialogs, takes its Chinese characters from SimSun. Each face is also entered in
# the system's list of fonts, as installing it does, where programs look for the file of a face.
provide_fonts() {
    local file pair list=$WINEPREFIX/fonts.reg
    local -A names=([marlett]=Marlett [symbol]=Symbol [tahoma]=Tahoma [tahomabd]="Tahoma Bold" [webdings]=Webdings
        [wingding]=Wingdings)
    {
        printf 'REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\n'
        for file in "${!names[@]}"; do
            ln -sf "/usr/share/wine/fonts/$file.ttf" "$WINEPREFIX/drive_c/windows/Fonts/"
            printf '"%s (TrueType)"="%s.ttf"\n' "${names[$file]}" "$file"
        done
        printf '\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\n'
        for pair in "Times New Roman=Liberation Serif" "Courier New=Liberation Mono" "SimSun=WenQuanYi Micro Hei"; do
            printf '"%s"="%s"\n' "${pair%=*}" "${pair#*=}"
        done
    } >"$list"
    "$OVD_WINE" reg import "$(windows_path "$list")"
}

# provision NAME...: runs the named steps in the current prefix; "all" stands for every one.
provision() {
    local name
    [[ ${1:-} == all ]] && set -- "${PROVISIONS[@]}"
    for name; do
        quietly "provide_$name"
    done
}

# Provisions the current prefix unless that was done since the binaries were last built.
provision_if_stale() {
    local stamp=$WINEPREFIX/provisioned
    [[ -e $stamp && -z $(find "$OVD_BUILD/bin" -newer "$stamp" -print -quit) ]] && return
    provision all
    touch "$stamp"
}
