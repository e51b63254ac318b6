#!/usr/bin/env bash
# Lets installer_test.exe install, use and remove the packages in a fresh prefix, and then looks for what is left.
set -euo pipefail
cp "$OVD_BUILD"/dist/* .

# Wine does without two things that Windows needs: the binaries' versions, and the add-in's entry for the user.
for package in *.msi; do
    msiinfo export "$package" File | awk -F '\t' '$1 ~ /\.(dll|exe)$/ && $5 !~ /^[0-9.]+$/ { print; bad = 1 } END { exit bad }'
done
grep -q LoadBehavior <(msiinfo export OVDWriter.msi Registry)

files() { find "$WINEPREFIX/drive_c" \( -type f -o -iname '*orvela*' \) | sort; }
files >files_before
"$OVD_WINE" "$OVD_BUILD/tests/installer_test.exe"

# The server stores the registry when it ends.
"$WINESERVER" --kill
"$WINESERVER" --wait

files | diff files_before -
# The reader's layout is the user's own, as documents are, and stays. Paths of this machine may hold any name.
registry() { sed -s -e '/^\[Software\\\\Orvela/,/^$/d' -e '/"Z:\\\\/d' "$WINEPREFIX"/{system,user}.reg; }
if registry | grep -iE 'orvela|\bovd|kx(viewer|word|mon)'; then
    echo "These lines are left in the registry."
    exit 1
fi
