# Third-party libraries. Desktop builds use Debian's packages; the browser build uses
# header-only libraries (RapidJSON, RapidXML, stb), emscripten's own ports and libdeflate's
# decompressor, compiled from third_party/ (Debian ships no copy emscripten can link).
if(EMSCRIPTEN)
  # The header-only libraries sit in the host's /usr/include, beside the host's C library
  # headers, which must never shadow emscripten's own. So the browser build sees a folder
  # holding links to just these three libraries.
  set(tw_web_include ${CMAKE_BINARY_DIR}/third_party/include)
  file(MAKE_DIRECTORY ${tw_web_include})
  foreach(lib rapidjson rapidxml stb)
    find_path(tw_${lib}_root ${lib} PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    file(CREATE_LINK ${tw_${lib}_root}/${lib} ${tw_web_include}/${lib} SYMBOLIC)
  endforeach()
  set(RAPIDJSON_INCLUDE_DIR ${tw_web_include})
  set(RAPIDXML_INCLUDE_DIR ${tw_web_include})
  set(STB_INCLUDE_DIR ${tw_web_include})
  # Only the files inflating zlib streams; with no x86 or ARM compiler macros on wasm, they
  # take libdeflate's portable path, so its CPU-feature files are not needed. libdeflate is
  # compiled as its own makefile compiles it: its warnings, never the project's -Werror.
  set(tw_libdeflate_dir ${CMAKE_SOURCE_DIR}/third_party/libdeflate)
  add_library(tw_libdeflate STATIC
    ${tw_libdeflate_dir}/lib/deflate_decompress.c ${tw_libdeflate_dir}/lib/zlib_decompress.c
    ${tw_libdeflate_dir}/lib/adler32.c ${tw_libdeflate_dir}/lib/utils.c)
  set_target_properties(tw_libdeflate PROPERTIES C_STANDARD 99 C_EXTENSIONS OFF)
  target_compile_options(tw_libdeflate PRIVATE -Wall -Wundef -Wdeclaration-after-statement
    -Wimplicit-fallthrough -Wmissing-prototypes -Wpedantic -Wshadow -Wstrict-prototypes -Wvla)
  target_include_directories(tw_libdeflate PRIVATE ${tw_libdeflate_dir})
  target_include_directories(tw_libdeflate SYSTEM INTERFACE ${tw_libdeflate_dir})
else()
  find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
  find_path(RAPIDXML_INCLUDE_DIR rapidxml/rapidxml.hpp REQUIRED)
  find_path(STB_INCLUDE_DIR stb/stb_image.h REQUIRED)
endif()

add_library(tw_thirdparty_headers INTERFACE)
target_include_directories(tw_thirdparty_headers SYSTEM INTERFACE
  ${RAPIDJSON_INCLUDE_DIR} ${RAPIDXML_INCLUDE_DIR} ${STB_INCLUDE_DIR})

if(NOT EMSCRIPTEN)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
  pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
  # Inflates the sprite sheets at start-up, several times faster than stb's zlib.
  pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
  add_library(tw_libdeflate INTERFACE)
  target_link_libraries(tw_libdeflate INTERFACE PkgConfig::LIBDEFLATE)
  find_package(Threads REQUIRED)
  # Asked for tests, a build without GoogleTest is refused rather than quietly made without
  # them (bash scripts/deps.sh test installs it; -DTW_BUILD_TESTS=OFF builds no tests).
  if(TW_BUILD_TESTS)
    find_package(GTest REQUIRED)
  endif()
  if(TW_BUILD_BENCH)
    find_package(benchmark)
  endif()
  if(TW_BUILD_TOOLS)
    pkg_check_modules(CAIRO IMPORTED_TARGET cairo)
  endif()
endif()
