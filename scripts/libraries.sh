# Cross-builds the third-party libraries from Debian's source packages into a folder of the cache.

HOST_TRIPLE=i686-w64-mingw32
OVD_LIBRARIES=$OVD_CACHE/libraries-$(cat "${BASH_SOURCE[0]}" "$OVD_ROOT/cmake/mingw-xp.cmake" | digest)
LIBRARY_CFLAGS="-O2 -ffunction-sections -D_WIN32_WINNT=0x0501"

ensure_libraries() { make_once "$OVD_LIBRARIES" build_libraries; }

build_libraries() {
    say "Building the third-party libraries (once, a few minutes)"
    expose_packaged_libraries
    build_library libpng libpng1.6/trixie libpng1.6_1.6.48.orig.tar.gz \
        b17e99026055727e8cba99160c3a9a7f9af788e9f786daeadded5a42243f1dd0
    build_library libjpeg libjpeg-turbo/bookworm libjpeg-turbo_2.1.5.orig.tar.gz \
        254f3642b04e309fee775123133c6464181addc150499561020312ec61c1bf7c
    build_library libharu libharu/bookworm libharu_2.3.0+dfsg.orig.tar.xz \
        87e8269d4b1b333a6e44168b4209bc6442ae3a11557cc8dc386fed65400bd34e
    build_library pixman pixman/trixie pixman_0.44.0.orig.tar.gz \
        89a4c1e1e45e0b23dffe708202cb2eaffde0fe3727d7692b2e1739fec78a7dac
    build_library cairo cairo/bookworm cairo_1.16.0.orig.tar.xz \
        5e7b29b3f113ef870d1e3ecf8adf21f923396401604bda16d44be45e66052331
}

# zlib and doctest come ready-made. Linking them in here keeps zlib's import library and the host's own headers
# out of the compiler's sight.
expose_packaged_libraries() {
    mkdir -p "$OVD_LIBRARIES"/{include,lib,licences}
    ln -s "/usr/$HOST_TRIPLE/include/"{zlib.h,zconf.h} /usr/include/doctest "$OVD_LIBRARIES/include/"
    ln -s "/usr/$HOST_TRIPLE/lib/libz.a" "$OVD_LIBRARIES/lib/"
    sed '/\*\//q' "/usr/$HOST_TRIPLE/include/zlib.h" >"$OVD_LIBRARIES/licences/zlib.txt"
}

# build_library NAME PACKAGE/SUITE TARBALL SHA256
build_library() {
    local name=$1 source=$OVD_LIBRARIES/source
    download "$3" "$4" source --download-only --tar-only "$2"
    say "Building $name"
    mkdir "$source"
    tar -xf "$OVD_CACHE/downloads/$3" -C "$source" --strip-components=1
    (cd "$source" && quietly "build_$name")
    rm -rf "$source"
}

keep_licence() { cat "${@:2}" >"$OVD_LIBRARIES/licences/$1.txt"; }

cmake_install() {
    cmake -S . -B out -G Ninja --toolchain "$OVD_ROOT/cmake/mingw-xp.cmake" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS="$LIBRARY_CFLAGS" -DCMAKE_C_FLAGS_RELEASE=-DNDEBUG \
        -DCMAKE_INSTALL_PREFIX="$OVD_LIBRARIES" \
        -DZLIB_INCLUDE_DIR="$OVD_LIBRARIES/include" -DZLIB_LIBRARY="$OVD_LIBRARIES/lib/libz.a" "$@"
    ninja -C out install
}

build_libpng() {
    cmake_install -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_TOOLS=OFF
    keep_licence libpng LICENSE
}

build_libjpeg() {
    cmake_install -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DREQUIRE_SIMD=ON
    keep_licence libjpeg LICENSE.md README.ijg
}

build_libharu() {
    cmake_install -DLIBHPDF_SHARED=OFF -DPNG_PNG_INCLUDE_DIR="$OVD_LIBRARIES/include" \
        -DPNG_LIBRARY="$OVD_LIBRARIES/lib/libpng16.a"
    keep_licence libharu README
}

build_pixman() {
    cat >cross.ini <<EOF
[binaries]
c = '$HOST_TRIPLE-gcc-win32'
ar = '$HOST_TRIPLE-ar'
strip = '$HOST_TRIPLE-strip'
[host_machine]
system = 'windows'
cpu_family = 'x86'
cpu = 'i686'
endian = 'little'
EOF
    meson setup out --cross-file cross.ini --prefix "$OVD_LIBRARIES" --libdir lib --default-library static \
        --buildtype plain -Dc_args="$LIBRARY_CFLAGS -mstackrealign" \
        -Dtests=disabled -Ddemos=disabled -Dgtk=disabled -Dlibpng=disabled -Dopenmp=disabled -Dmmx=disabled
    ninja -C out install
    keep_licence pixman COPYING
}

build_cairo() {
    PKG_CONFIG_LIBDIR=$OVD_LIBRARIES/lib/pkgconfig ./configure --host="$HOST_TRIPLE" --prefix="$OVD_LIBRARIES" \
        CC="$HOST_TRIPLE-gcc-win32" CFLAGS="$LIBRARY_CFLAGS -DCAIRO_WIN32_STATIC_BUILD" \
        --enable-static --disable-shared --enable-win32 --disable-pthread \
        --disable-{xlib,xcb,ft,fc,png,script,ps,pdf,svg,interpreter,trace,gobject}
    make -C src -j "$OVD_JOBS" install
    keep_licence cairo COPYING COPYING-MPL-1.1
}
