# The third-party libraries that scripts/libraries.sh has put into OVD_LIBRARIES.
function(ovd_import name archive)
    add_library(${name} STATIC IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${OVD_LIBRARIES}/lib/${archive})
    target_include_directories(${name} SYSTEM INTERFACE ${OVD_LIBRARIES}/include)
    target_link_libraries(${name} INTERFACE ${ARGN})
endfunction()

ovd_import(zlib libz.a)
ovd_import(png libpng16.a zlib)
ovd_import(jpeg libjpeg.a)
ovd_import(haru libhpdfs.a png)
ovd_import(pixman libpixman-1.a)
ovd_import(cairo libcairo.a pixman msimg32 ssp)
target_compile_definitions(cairo INTERFACE CAIRO_WIN32_STATIC_BUILD)

add_library(doctest INTERFACE)
target_include_directories(doctest SYSTEM INTERFACE ${OVD_LIBRARIES}/include)
target_compile_definitions(doctest INTERFACE DOCTEST_CONFIG_NO_MULTITHREADING DOCTEST_CONFIG_SUPER_FAST_ASSERTS)
