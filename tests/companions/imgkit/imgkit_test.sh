#!/usr/bin/env bash
# ImageMagick makes files for ImgKit to open, and judges the files that ImgKit stores.
set -euo pipefail

convert -size 4x4 xc:black -size 4x4 xc:white +append halves.ppm
convert halves.ppm -colorspace Gray -quality 100 foreign-grey.jpg
convert halves.ppm -type TrueColor -interlace JPEG -quality 100 foreign-progressive.jpg
convert halves.ppm -define png:color-type=0 -define png:bit-depth=2 foreign-grey2.png
convert halves.ppm -interlace PNG PNG48:foreign-deep-interlaced.png
convert -size 4x4 xc:black -size 4x4 xc:none +append PNG32:foreign-alpha.png

"$OVD_WINE" "$OVD_BUILD/tests/imgkit_test.exe"

for file in stored-1.png stored-4.png stored-8.png stored-24.png stored-32.png stored-24.jpg; do
    # The test pictures have a red band on top and a blue one below.
    seen=$(convert "$file" -channel RGB -threshold 50% -format '%m %wx%h %[fx:p{3,1}.r]%[fx:p{3,1}.b]%[fx:p{3,18}.r]%[fx:p{3,18}.b]' info:)
    [[ $file == *.jpg ]] && format=JPEG || format=PNG
    [[ $seen == "$format 37x20 1001" ]] || { echo "$file is seen as $seen"; exit 1; }
done
[[ $(identify -format '%[png:IHDR.bit-depth-orig]' stored-1.png) == 1 ]]
