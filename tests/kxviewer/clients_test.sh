#!/usr/bin/env bash
# KXViewer.dll through clients that are not ours: regsvr32 both ways, reg and the script host.
set -euo pipefail
source "$OVD_ROOT/scripts/wine.sh"

library=$(windows_path "$OVD_BUILD/bin/KXViewer.dll")
fail() { echo "FAILED: $*"; exit 1; }
registry() { "$OVD_WINE" reg query "HKCR\\$1" "${@:2}" 2>/dev/null | tr -d '\r'; }
expect() { grep -qF -- "$2" <<<"$1" || fail "no \"$2\" in: $1"; }

"$OVD_WINE" regsvr32 /s "$library" || fail "registering"
"$OVD_WINE" regsvr32 /s "$library" || fail "registering again"

expect "$(registry 'KXViewer.ViewerCtrl\CurVer')" KXViewer.ViewerCtrl.1
class=CLSID\\$(registry 'KXViewer.ViewerCtrl.1\CLSID' | grep -o '{.*}')
entries=$(registry "$class" /s)
for text in "ViewerCtrl Class" Apartment "$library, 102" 131473 '\Control' '\Insertable' '\Programmable'; do
    expect "$entries" "$text"
done
type_library=TypeLib\\$(registry "$class\\TypeLib" | grep REG_SZ | grep -o '{.*}')
expect "$(registry "$type_library" /s)" "KXViewer 1.0"

"$OVD_WINE" "$OVD_BUILD/tests/print_letter.exe"
echo '%PDF-1.4' >other.pdf
"$OVD_WINE" cscript //nologo "$(windows_path "$(dirname "$0")/script_client.vbs")" | tr -d '\r' >answers.txt
diff - answers.txt <<'END'
pdf without its engine: False
open: True
pages: 2 of 2480 by 3508 at 300
text: Dear reader,/good bye.
attach: True
close while attached: error 75
found on page: 2
ratio: 400, thumbnails 95 wide
close: 0
END

"$OVD_WINE" regsvr32 /s /u "$library" || fail "unregistering"
for key in "$class" "$type_library" KXViewer.Doc KXViewer.ViewerBM.1; do
    registry "$key" >/dev/null && fail "$key is left behind"
done
expect "$(registry 'AppID\KXViewer.DLL')" AppID
"$OVD_WINE" regsvr32 /s /u "$library" || fail "unregistering again"
