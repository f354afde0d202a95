# Copies the page, its scripts, manifest and icons into the site folder and writes the
# service worker with the list of files to keep offline (each with its size and SHA-256) and
# a cache name made from their contents (a new build means a new cache; the old one is dropped when it activates).
# Usage: cmake -DSRC=<apps/web/site> -DDST=<build site folder> [-DFONT=<font file>]
#        [-DASSETS=<assets folder> -DLATE=<a,b,...>] -P stage_site.cmake
file(GLOB statics RELATIVE ${SRC} ${SRC}/*.html ${SRC}/*.js ${SRC}/*.css ${SRC}/*.webmanifest
     ${SRC}/icons/*.png)
list(REMOVE_ITEM statics sw.js boot.js)
foreach(f ${statics})
  configure_file(${SRC}/${f} ${DST}/${f} COPYONLY)
endforeach()
# The game's files fetched after the first frame (LATE, comma-separated, relative to ASSETS)
# are served beside the page, and boot.js learns their names and sizes.
string(REPLACE "," ";" late "${LATE}")
set(TW_LATE_FILES "")
foreach(f ${late})
  configure_file(${ASSETS}/${f} ${DST}/${f} COPYONLY)
  list(APPEND statics ${f})
  file(SIZE ${DST}/${f} n)
  string(APPEND TW_LATE_FILES "[\"${f}\", ${n}], ")
endforeach()
# The loading page speaks in the game's title font, the same file the game ships: the page
# fetches it once and hands it to the game (boot.js learns its name).
set(TW_PAGE_FONT "")
if(FONT)
  get_filename_component(font_name ${FONT} NAME)
  configure_file(${FONT} ${DST}/fonts/${font_name} COPYONLY)
  list(APPEND statics fonts/${font_name})
  set(TW_PAGE_FONT fonts/${font_name})
endif()

configure_file(${SRC}/boot.js ${DST}/boot.js @ONLY)
list(APPEND statics boot.js)

set(files ${statics} tilewend.js tilewend.wasm tilewend.data)
list(SORT files)
set(digest "")
set(list_js "")
foreach(f ${files})
  if(NOT EXISTS ${DST}/${f})
    message(FATAL_ERROR "stage_site: ${DST}/${f} is missing")
  endif()
  file(SHA256 ${DST}/${f} h)
  file(SIZE ${DST}/${f} n)
  string(APPEND digest "${h}")
  string(APPEND list_js "  [\"./${f}\", ${n}, \"${h}\"],\n")
endforeach()
string(SHA256 version "${digest}")
string(SUBSTRING ${version} 0 16 TW_CACHE_VERSION)
set(TW_CACHE_FILES "${list_js}")
configure_file(${SRC}/sw.js ${DST}/sw.js @ONLY)
