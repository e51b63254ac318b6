"""render_art.py PICTURE.svg OUTPUT: makes a .bmp at the picture's own size, or an .ico with the sizes that the shell uses.

Nothing in the output is compressed, because Windows XP reads no compressed icon.
"""
import struct
import subprocess
import sys
import zlib

ICON_SIZES = (16, 24, 32, 48, 64, 128)


def paeth(left, above, corner):
    return min((left, above, corner), key=lambda value: abs(left + above - corner - value))


PNG_PREDICTORS = (
    lambda left, above, corner: 0,
    lambda left, above, corner: left,
    lambda left, above, corner: above,
    lambda left, above, corner: (left + above) // 2,
    paeth,
)


def render(svg, *options):
    """Answers the rows of the picture, from the bottom up, as lists of BGR or BGRA pixels."""
    png = subprocess.run(["rsvg-convert", *options, svg], check=True, stdout=subprocess.PIPE).stdout
    width, height, _, colour_type = struct.unpack_from(">IIBB", png, 16)
    step = {2: 3, 6: 4}[colour_type]
    at, packed = 8, b""
    while at < len(png):
        size, kind = struct.unpack_from(">I4s", png, at)
        if kind == b"IDAT":
            packed += png[at + 8:at + 8 + size]
        at += size + 12

    data, stride = zlib.decompress(packed), width * step + 1
    rows, above = [], bytes(stride + step)
    for y in range(height):
        predict = PNG_PREDICTORS[data[y * stride]]
        line = bytearray(step) + data[y * stride + 1:(y + 1) * stride]
        for x in range(step, len(line)):
            line[x] = (line[x] + predict(line[x - step], above[x], above[x - step])) & 0xFF
        rows.insert(0, [line[x:x + 3][::-1] + line[x + 3:x + step] for x in range(step, len(line), step)])
        above = line
    return rows


def padded(line):
    return line + bytes(-len(line) % 4)


def dib(rows, planes=1):
    """An icon's header counts its mask into the height."""
    header = struct.pack("<IiiHH24x", 40, len(rows[0]), len(rows) * planes, 1, len(rows[0][0]) * 8)
    return header + b"".join(padded(b"".join(row)) for row in rows)


def mask(row):
    bits = "".join("1" if pixel[3] < 128 else "0" for pixel in row)
    return padded(int(bits, 2).to_bytes(len(row) // 8, "big"))


def bitmap(svg):
    body = dib(render(svg))
    return struct.pack("<2sI4xI", b"BM", 14 + len(body), 14 + 40) + body


def icon(svg):
    directory, images = struct.pack("<HHH", 0, 1, len(ICON_SIZES)), b""
    for size in ICON_SIZES:
        rows = render(svg, f"--width={size}", f"--height={size}")
        image = dib(rows, planes=2) + b"".join(map(mask, rows))
        offset = 6 + 16 * len(ICON_SIZES) + len(images)
        directory += struct.pack("<BB2xHHII", size, size, 1, 32, len(image), offset)
        images += image
    return directory + images


if __name__ == "__main__":
    source, output = sys.argv[1:]
    content = icon(source) if output.endswith(".ico") else bitmap(source)
    with open(output, "wb") as file:
        file.write(content)
