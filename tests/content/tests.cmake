# Content checks: the layouts, and the sounds. They are scripts over the shipped files, so
# they need no engine code; a check whose tool is missing reports itself skipped.
find_package(Python3 COMPONENTS Interpreter)
if(NOT Python3_Interpreter_FOUND)
  message(STATUS "python3 not found: content checks are not registered")
  return()
endif()

foreach(check schema children frames sheets geometry)
  add_test(NAME content.layouts.${check}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/check_layouts.py ${CMAKE_SOURCE_DIR} ${check})
  set_tests_properties(content.layouts.${check} PROPERTIES SKIP_RETURN_CODE 77 LABELS content)
endforeach()

# The committed layouts are what the generator writes.
add_test(NAME content.layouts.generated
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/layouts/make_layouts.py
          --check --out ${CMAKE_SOURCE_DIR}/assets/ui)
set_tests_properties(content.layouts.generated PROPERTIES LABELS content)

# The sounds: every MP3 decodes with the length and level its use needs; and the script
# still makes the shipped files (and a music loop without a click at its joint).
add_test(NAME content.sounds.shipped
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/check_sounds.py ${CMAKE_SOURCE_DIR} shipped)
add_test(NAME content.sounds.regenerate
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/check_sounds.py ${CMAKE_SOURCE_DIR} regenerate)
set_tests_properties(content.sounds.shipped content.sounds.regenerate PROPERTIES
  SKIP_RETURN_CODE 77 LABELS content)
set_tests_properties(content.sounds.regenerate PROPERTIES TIMEOUT 120)

# The fonts: the shipped subsets hold the planned characters, drawn as Debian's fonts draw
# them, and every character the game's texts use (its code, layouts and credits) is among
# them. fontTools is Debian's, for the system Python; the script reports itself skipped
# without it.
set(tw_fonts_python ${Python3_EXECUTABLE})
if(EXISTS /usr/bin/python3)
  set(tw_fonts_python /usr/bin/python3)
endif()
add_test(NAME content.fonts.subsets
  COMMAND ${tw_fonts_python} ${CMAKE_SOURCE_DIR}/tools/fonts/subset_fonts.py
          --check ${CMAKE_SOURCE_DIR}/assets/fonts
          --texts ${CMAKE_SOURCE_DIR}/game ${CMAKE_SOURCE_DIR}/apps ${CMAKE_SOURCE_DIR}/assets
                  ${CMAKE_SOURCE_DIR}/tools/layouts)
set_tests_properties(content.fonts.subsets PROPERTIES SKIP_RETURN_CODE 77 LABELS content)
