#!/usr/bin/env bash
# check_imports.sh FOLDER: fails when a binary in FOLDER imports anything that known_imports.txt does not list.
set -euo pipefail
export LC_ALL=C
known=$(dirname "$0")/known_imports.txt

imports_of() {
    i686-w64-mingw32-objdump -p "$1" | awk '
        /DLL Name:/ { library = tolower($3) }
        /^$/ { library = "" }
        library && $1 ~ /^[0-9a-f]+$/ { print library, ($3 == "<none>" ? "#" $2 : $3) }' | sort -u
}

status=0
for binary in "$1"/*; do
    imports=$(imports_of "$binary")
    [[ $imports ]] || { echo "${binary##*/}: no imports could be read"; exit 1; }
    if unknown=$(grep -vxFf "$known" <<<"$imports"); then
        printf '%s imports what is not known to be in Windows XP:\n%s\n' "${binary##*/}" "$unknown"
        status=1
    fi
done
exit $status
