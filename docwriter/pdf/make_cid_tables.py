"""make_cid_tables.py CMAP_FOLDER OUTPUT: writes the character tables of cid_tables.h from Adobe's CMap files."""
import re
import sys
from pathlib import Path

NO_CID = 1
NO_CHARACTER = 0x25A1
ASCII_END = 0x80
TABLE_SIZE = 0x10000

# The collection, what its Unicode CMaps are called, and the highest CID that we use.
COLLECTIONS = [("GB1", "UniGB", 29058), ("CNS1", "UniCNS", 18961), ("Japan1", "UniJIS", 20051),
               ("Korea1", "UniKS", 18154)]

# Where we differ from the CMaps. Japanese fonts have the overline in the place of the tilde.
EXCEPTIONS = {"Japan1": {0x7E: 325}}


def read_cmap(path, kind):
    """The two-byte codes of a CMap's "cid" or "bf" sections, where they map to one number."""
    mapping = {}
    for section in re.findall(rf"begin{kind}(?:char|range)(.*?)end{kind}", path.read_text("latin-1"), re.S):
        for first, last, hexadecimal, decimal in re.findall(
                r"^<(\w{4})>\s+(?:<(\w{4})>\s+)?(?:<(\w{4})>|(\d+))\s*$", section, re.M):
            value = int(hexadecimal, 16) if hexadecimal else int(decimal)
            for offset, code in enumerate(range(int(first, 16), int(last or first, 16) + 1)):
                mapping[code] = value + offset
    if not mapping:
        sys.exit(f"{path} holds no mappings")
    return mapping


def make_tables(folder, name, prefix, highest):
    # The UTF-16 CMap knows more characters; where the two differ, the older one holds.
    cids = read_cmap(folder / f"{prefix}-UTF16-H", "cid") | read_cmap(folder / f"{prefix}-UCS2-H", "cid")
    usual = read_cmap(folder / f"Adobe-{name}-UCS2", "bf")
    to_cid = [NO_CID] * TABLE_SIZE
    characters = {}
    for character, cid in sorted(cids.items()):
        if 0 < cid <= highest and character >= 0x20:
            to_cid[character] = cid
            # Of several characters, a CID stands for the one in ASCII, else for the one that Adobe names.
            if cid not in characters or (usual.get(cid) == character and characters[cid] >= ASCII_END):
                characters[cid] = character
    for character, cid in EXCEPTIONS.get(name, {}).items():
        to_cid[character] = cid
    return to_cid, [characters.get(cid, NO_CHARACTER) for cid in range(TABLE_SIZE)]


def braced(table):
    rows = (",".join(map(str, table[i:i + 32])) for i in range(0, TABLE_SIZE, 32))
    return "{" + ",\n".join(rows) + "}"


def main(cmaps, output):
    parts = ['#include "docwriter/pdf/cid_tables.h"']
    for name, prefix, highest in COLLECTIONS:
        to_cid, to_unicode = make_tables(Path(cmaps) / f"Adobe-{name}", name, prefix, highest)
        parts.append(f'const CidCollection kAdobe{name} = {{"{name}",\n{braced(to_cid)},\n{braced(to_unicode)}}};')
    Path(output).write_text("\n\n".join(parts) + "\n")


if __name__ == "__main__":
    main(*sys.argv[1:])
