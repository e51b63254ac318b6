#!/usr/bin/env bash
# run.sh [NAME...]: runs the named benchmark programs, or all, one after the other in the current prefix.
programs=()
for name in "${@:-*}"; do
    programs+=("$OVD_BUILD"/bench/${name}_bench.exe)
done

status=0
for program in "${programs[@]}"; do
    "$OVD_WINE" "$program" || status=1
done
exit $status
