# The kinds of target. Each takes SOURCES and LIBS.

add_custom_target(tests)
add_custom_target(benches)

# ovd_binary(FILE FOLDER [GUI] ...): a program or library named FILE, in FOLDER of the build. The target's name is
# FILE without its extension. Programs start at wmain or, with GUI, at wWinMain.
function(ovd_binary file folder)
    cmake_parse_arguments(PARSE_ARGV 2 ARG "GUI" "" "SOURCES;LIBS")
    cmake_path(GET file STEM name)
    if(file MATCHES "\\.dll$")
        add_library(${name} MODULE ${ARG_SOURCES})
    else()
        add_executable(${name} ${ARG_SOURCES})
        target_link_options(${name} PRIVATE -municode)
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES
        PREFIX ""
        WIN32_EXECUTABLE ${ARG_GUI}
        RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${folder}
        LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${folder})
endfunction()

# ovd_deliverable(FILE DESCRIPTION [GUI] [PRINTER_DRIVER] ...): a shipped binary in bin/, with its version resource.
function(ovd_deliverable file description)
    cmake_parse_arguments(PARSE_ARGV 2 ARG "PRINTER_DRIVER" "" "")
    ovd_binary(${file} bin ${ARG_UNPARSED_ARGUMENTS})
    cmake_path(GET file STEM name)
    set(file_version "${PROJECT_VERSION_MAJOR}, ${PROJECT_VERSION_MINOR}, ${PROJECT_VERSION_PATCH}, 0")
    set(file_subtype VFT2_UNKNOWN)
    if(ARG_PRINTER_DRIVER)
        # Windows' spooler reads a driver's kind from its file, whatever the installer claims: 0.3 is user mode.
        set(file_version "0, 3, ${PROJECT_VERSION_MAJOR}, ${PROJECT_VERSION_MINOR}")
        set(file_type VFT_DRV)
        set(file_subtype VFT2_DRV_VERSIONED_PRINTER)
    elseif(file MATCHES "\\.dll$")
        set(file_type VFT_DLL)
    else()
        set(file_type VFT_APP)
    endif()
    configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${name}_version.rc @ONLY)
    target_sources(${name} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${name}_version.rc)
endfunction()

# ovd_test_binary(FILE [GUI] ...): a double or an aid of the tests, in tests/.
function(ovd_test_binary file)
    ovd_binary(${file} tests ${ARGN})
    cmake_path(GET file STEM name)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    add_dependencies(tests ${name})
endfunction()

# ovd_isolated_test(NAME COMMAND ... [NEEDS step...] [ENVIRONMENT name=value...] [SECONDS limit]): runs a Windows
# program or a script through scripts/isolated.
function(ovd_isolated_test name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "SECONDS" "COMMAND;NEEDS;ENVIRONMENT")
    if(NOT ARG_SECONDS)
        set(ARG_SECONDS 300)
    endif()
    if(ARG_NEEDS)
        list(JOIN ARG_NEEDS "," needs)
        list(PREPEND ARG_COMMAND --needs ${needs})
    endif()
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/isolated ${ARG_COMMAND})
    # The script keeps the limit itself, so that it can still clean up; CTest's is the last resort.
    math(EXPR last_resort "${ARG_SECONDS} + 120")
    set(environment OVD_BUILD=${PROJECT_BINARY_DIR} OVD_TIME_LIMIT=${ARG_SECONDS} LC_ALL=C.UTF-8 ${ARG_ENVIRONMENT})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${last_resort} ENVIRONMENT "${environment}")
endfunction()

# ovd_test(NAME ... [ARGS ...]): the doctest program NAME_test and its test, with the options of ovd_isolated_test.
function(ovd_test name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "SECONDS" "SOURCES;LIBS;ARGS;NEEDS;ENVIRONMENT")
    ovd_test_binary(${name}_test.exe SOURCES ${ARG_SOURCES} LIBS test_main ${ARG_LIBS})
    ovd_isolated_test(${name} COMMAND $<TARGET_FILE:${name}_test> ${ARG_ARGS}
        NEEDS ${ARG_NEEDS} ENVIRONMENT ${ARG_ENVIRONMENT} SECONDS ${ARG_SECONDS})
endfunction()

# ovd_bench(NAME ...): the program NAME_bench, which "./ovd bench" runs.
function(ovd_bench name)
    ovd_binary(${name}_bench.exe bench ${ARGN})
    target_link_libraries(${name}_bench PRIVATE bench_main)
    set_target_properties(${name}_bench PROPERTIES EXCLUDE_FROM_ALL ON)
    add_dependencies(benches ${name}_bench)
endfunction()
