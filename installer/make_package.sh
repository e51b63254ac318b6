#!/usr/bin/env bash
# make_package.sh PATH/NAME.msi VERSION 'NOTICE;...' BINARY...
#
# Builds a package from NAME.wxs, with stripped copies of the binaries and the notices of what is linked into them.
# The build runs it, and sets OVD_LIBRARIES, OVD_CMAPS, STRIP and WINDRES.
set -euo pipefail
package=$1 version=$2
IFS=';' read -ra notices <<<"$3"
binaries=("${@:4}")
source=$(dirname "$(readlink -f "$0")")/$(basename "$package" .msi).wxs

# The CMaps behind DocWriter's character tables share one licence, and differ in the years of their copyright.
cmap_notice() {
    local maps=("$OVD_CMAPS"/Adobe-{GB1,CNS1,Japan1,Korea1}/{Uni*-UCS2-H,Uni*-UTF16-H,Adobe-*-UCS2})
    sed -n 's/^%%Copyright: \(Copyright .*\)/\1/p' "${maps[@]}" | sort -u
    sed -n '/^%%Copyright: \(Copyright\|---\)/d; s/^%%Copyright: \?//p' "${maps[0]}"
}

notice() {
    case $1 in
        gcc) cat /usr/share/doc/gcc-mingw-w64-base/copyright ;;
        mingw-w64) cat /usr/share/doc/mingw-w64-common/copyright ;;
        cmaps) cmap_notice ;;
        cairo)
            printf 'Cairo is used unchanged, under the MPL. Its source code is available at cairographics.org.\n\n'
            ;;&
        libjpeg) printf 'This software is based in part on the work of the Independent JPEG Group.\n\n' ;;&
        *) cat "$OVD_LIBRARIES/licences/$1.txt" ;;
    esac
}

all_notices() {
    local name
    echo "Orvela contains the following work of others: ${notices[*]}."
    for name in "${notices[@]}"; do
        printf '\n\n======== %s ========\n\n' "$name"
        notice "$name"
    done
}

# wixl cannot ask for self-registration, so that table is added afterwards: for every file that exports the function.
add_self_registration() {
    local file
    msibuild made.msi \
        -q 'CREATE TABLE `SelfReg` (`File_` CHAR(72) NOT NULL, `Cost` SHORT PRIMARY KEY `File_`)' \
        -q "INSERT INTO InstallExecuteSequence (Action, Sequence) VALUES ('SelfUnregModules', 2200)" \
        -q "INSERT INTO InstallExecuteSequence (Action, Sequence) VALUES ('SelfRegModules', 5600)"
    for file in $(grep -l DllRegisterServer -- *.dll); do
        msibuild made.msi -q "INSERT INTO SelfReg (File_, Cost) VALUES ('$file', 0)"
    done
}

# wixl leaves the files' versions out. Windows would then take the installed files for newer ones, and an upgrade
# would remove them without bringing its own.
add_file_versions() {
    local file number
    for file in *.dll *.exe; do
        number=$("$WINDRES" -i "$file" | sed -n '/^ FILEVERSION /{s///; s/, /./g; p}')
        msibuild made.msi -q "UPDATE \`File\` SET Version = '${number:?}', Language = '1033' WHERE \`File\` = '$file'"
    done
}

# The same for every build of a version, so that two of them are never installed side by side.
product_code() {
    python3 -c 'import sys, uuid; print(str(uuid.uuid5(uuid.NAMESPACE_OID, sys.argv[1])).upper())' \
        "Orvela ${package##*/} $version"
}

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cd "$stage"
for binary in "${binaries[@]}"; do
    "$STRIP" -o "${binary##*/}" "$binary"
done
all_notices | sed 's/\r\?$/\r/' >Notices.txt
wixl --arch x86 -D Version="$version" -D ProductCode="$(product_code)" -o made.msi "$source"
add_self_registration
add_file_versions
mv made.msi "$package"
