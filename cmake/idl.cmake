# COM interfaces that are written in IDL.

set(OVD_WIDL i686-w64-mingw32-widl --win32 --nostdinc
    -I /usr/include/wine/wine/windows -L /usr/lib/i386-linux-gnu/wine/i386-windows)

# ovd_idl(TARGET NAME.idl): a library with the identifiers that the file defines. Whoever links it can include
# "FOLDER/NAME.h" and embed "FOLDER/NAME.tlb", FOLDER being the folder of the IDL file, seen from the root.
function(ovd_idl target idl)
    cmake_path(GET idl STEM name)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(root ${PROJECT_BINARY_DIR}/generated)
    set(stem ${root}/${folder}/${name})
    file(MAKE_DIRECTORY ${root}/${folder})
    # A type library keeps its texts in an ANSI code page, and ours are Chinese.
    add_custom_command(
        OUTPUT ${stem}.h ${stem}_ids.cpp ${stem}.tlb
        COMMAND iconv -f UTF-8 -t GBK -o ${stem}.idl ${CMAKE_CURRENT_SOURCE_DIR}/${idl}
        COMMAND ${OVD_WIDL} -h -o ${stem}.h ${stem}.idl
        COMMAND ${OVD_WIDL} -u -o ${stem}_ids.cpp ${stem}.idl
        COMMAND ${OVD_WIDL} -t -o ${stem}.tlb ${stem}.idl
        DEPENDS ${idl})
    add_library(${target} STATIC ${stem}_ids.cpp ${stem}.h)
    target_include_directories(${target} PUBLIC ${root})
endfunction()
