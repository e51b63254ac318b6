# The one configuration: optimised, for 32-bit Windows XP, with the runtimes linked in.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

include_directories(${PROJECT_SOURCE_DIR})
add_compile_definitions(WINVER=0x0501 _WIN32_WINNT=0x0501 _WIN32_IE=0x0600 UNICODE _UNICODE NOMINMAX)
string(APPEND CMAKE_CXX_FLAGS " -O2 -ffunction-sections -Wall -Wextra -Werror -Wno-missing-field-initializers")
string(APPEND CMAKE_RC_FLAGS " --codepage=65001")

add_link_options(-static LINKER:--gc-sections,--kill-at,--enable-stdcall-fixup,--no-insert-timestamp)
