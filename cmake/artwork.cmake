# Icons and bitmaps that are drawn as SVG.

# ovd_artwork(FILE.rc PICTURE...): renders each PATH/NAME.ico or PATH/NAME.bmp from PATH/NAME.svg. The resource script
# embeds it as "FOLDER/NAME.ico", FOLDER being the script's own, seen from the root.
function(ovd_artwork script)
    set(renderer ${PROJECT_SOURCE_DIR}/cmake/render_art.py)
    foreach(picture ${ARGN})
        cmake_path(ABSOLUTE_PATH picture)
        cmake_path(GET picture FILENAME name)
        cmake_path(GET picture PARENT_PATH folder)
        cmake_path(REPLACE_EXTENSION picture .svg OUTPUT_VARIABLE source)
        file(GLOB drawings ${folder}/*.svg)  # a drawing may be made of its neighbours
        add_custom_command(OUTPUT ${name} COMMAND python3 ${renderer} ${source} ${name} DEPENDS ${renderer} ${drawings})
        set_property(SOURCE ${script} APPEND PROPERTY OBJECT_DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${name})
    endforeach()
    set_property(SOURCE ${script} APPEND PROPERTY INCLUDE_DIRECTORIES ${PROJECT_BINARY_DIR})
endfunction()
