#!/usr/bin/env bash
# "./ovd print" and the demo, as a user without a display runs them, with a build folder and a prefix of their own.
set -euo pipefail
trap 'echo "failed at line $LINENO" >&2' ERR

mkdir -p build/demo
ln -s "$OVD_BUILD/bin" build/
cp "$OVD_BUILD/demo/DemoPages.exe" build/demo/
export OVD_BUILD=$PWD/build
unset DISPLAY
for part in common packages wine provision printing; do
    source "$OVD_ROOT/scripts/$part.sh"
done
trap 'WINEPREFIX=$OVD_BUILD/prefix stop_wine' EXIT

ovd() { "$OVD_ROOT/ovd" "$@"; }
settings() { ovd run reg query 'HKLM\System\CurrentControlSet\Control\Print\Printers\OVDPrinter\PrinterDriverData'; }

ovd run reg add 'HKLM\System\CurrentControlSet\Control\Print\Printers\OVDPrinter\PrinterDriverData' \
    /f /v PrnAutoPath /d 'C:\Mine'
before=$(settings)

run_demo >said 2>messages
[[ $(<said) == "$OVD_BUILD/demo/sample.pdf"$'\n'"$OVD_BUILD/demo/sample.ovdf" ]]
[[ -z $(grep -v '^ovd: ' messages) ]]
[[ $(head -c 3 build/demo/sample.ovdf) == OVD ]]
qpdf --check build/demo/sample.pdf
[[ $(pdftotext -f 2 -l 2 build/demo/sample.pdf -) == *"The length of the day"*"16 h 38 min"* ]]

# Names that Windows cannot have.
folder='-a: "b" \ 文档.'
mkdir -- "$folder"
cp -- build/demo/pages/page-3.emf "$folder/con?.emf"
ovd print -o "$folder/nul*.PDF" "$folder/con?.emf"
[[ $(pdftotext "./$folder/nul*.PDF" -) == *"The longest and the shortest"* ]]

cp -- "$folder/nul*.PDF" kept.pdf
ovd print -o "$folder/nul*.PDF" said && false
cmp -- "$folder/nul*.PDF" kept.pdf
ovd print -o part.pdf said build/demo/pages/page-3.emf 2>messages && false
[[ $(<messages) == *"said: not printed, because the file is not an enhanced metafile"* ]]
[[ $(pdftotext part.pdf -) == *"The longest and the shortest"* ]]
ovd print -o other.txt build/demo/pages/page-3.emf && false
[[ $(ls -A -- "$folder" | wc -l) == 2 && ! -e other.txt && -z $(ls -A build/scratch) ]]

[[ $(settings) == "$before" ]]
