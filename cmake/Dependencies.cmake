# Third-party libraries. Desktop builds use Debian's packages; the browser build only
# header-only libraries (RapidJSON, RapidXML, stb) and emscripten's own ports.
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
  find_package(Threads REQUIRED)
  if(TW_BUILD_TESTS)
    find_package(GTest)
  endif()
  if(TW_BUILD_BENCH)
    find_package(benchmark)
  endif()
  if(TW_BUILD_TOOLS)
    pkg_check_modules(CAIRO IMPORTED_TARGET cairo)
  endif()
endif()
