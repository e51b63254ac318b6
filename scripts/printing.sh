# Printing metafiles through the project's own prefix, and the demo.

# print_pages OUTPUT PAGE...: the document is made in a scratch folder, with the pages linked there under plain names,
# because not every path of this machine has a name in Windows. OUTPUT is replaced only by a whole document, which
# lacks the pages that could not be printed; the status then still says so.
print_pages() (
    local output=$1 format page name links=()
    format=${output##*.}
    format=${format,,}
    [[ $output == *.* && $format =~ ^(pdf|ovdf)$ ]] || die "print: the output's name must end in .pdf or .ovdf"
    [[ $output == /* ]] || output=$PWD/$output
    [[ -d ${output%/*}/ && -w ${output%/*}/ && ! -d $output ]] || die "print: cannot write $1"

    mkdir -p "$OVD_BUILD/scratch"
    scratch=$(mktemp -d "$OVD_BUILD/scratch/XXXXXX")
    trap 'rm -rf "$scratch" "${staged:-}"' EXIT
    for page in "${@:2}"; do
        [[ -f $page ]] || die "print: there is no file $page"
        name=${page##*/}
        name=$((${#links[@]} + 1))-$(LC_ALL=C; name=${name//[^[:alnum:]._-]/_}; echo "${name::80}")
        links+=("${name%"${name##*[^.]}"}")
        ln -s "$(readlink -f -- "$page")" "$scratch/${links[-1]}"
    done

    enter_project_prefix
    cd "$scratch"
    # A page that cannot be printed is named and left out; the others still make a document.
    local status=0
    run_windows OVDPrint --name "document.$format" --folder "$(windows_path .)" "${links[@]}" || status=$?
    [[ -f document.$format ]] || return "$((status ? status : 1))"
    staged=${output%/*}/.ovd-${scratch##*/}
    mv "document.$format" "$staged"
    mv -f "$staged" "$output"
    return "$status"
)

# Draws the sample's pages, prints them to both formats and, where there is a display, opens the reader on them.
run_demo() {
    local folder=$OVD_BUILD/demo format
    mkdir -p "$folder/pages"
    say "Drawing the sample"
    (enter_project_prefix; cd "$folder/pages"; run_windows "$folder/DemoPages.exe")
    say "Printing it"
    for format in pdf ovdf; do
        print_pages "$folder/sample.$format" "$folder"/pages/*.emf
        echo "$folder/sample.$format"
    done
    if [[ ${DISPLAY:-} ]]; then
        say "Opening sample.ovdf in the reader"
        (enter_project_prefix; run_windows OVDReader "$(windows_path "$folder/sample.ovdf")" </dev/null &>/dev/null &)
    fi
}
