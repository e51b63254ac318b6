# What a prefix gets from the build. Each provide_NAME step is harmless when repeated.

PROVISIONS=(fonts queue viewer)

provide_queue() { "$OVD_WINE" "$OVD_BUILD/bin/OVDQueue.exe" install; }
provide_viewer() { "$OVD_WINE" regsvr32 /s "$(windows_path "$OVD_BUILD/bin/KXViewer.dll")"; }

# Pages and dialogs ask for Windows' own fonts. Debian's Wine neither finds those that it brings nor knows the stand-ins
# for the others. Tahoma, the font of dialogs, takes its Chinese characters from SimSun.
provide_fonts() {
    local pair
    ln -sf /usr/share/wine/fonts/{marlett,symbol,tahoma,tahomabd,webdings,wingding}.ttf \
        "$WINEPREFIX/drive_c/windows/Fonts/"
    for pair in "Times New Roman=Liberation Serif" "Courier New=Liberation Mono" "SimSun=WenQuanYi Micro Hei"; do
        "$OVD_WINE" reg add 'HKCU\Software\Wine\Fonts\Replacements' /f /v "${pair%=*}" /d "${pair#*=}"
    done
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
