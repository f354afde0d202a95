# The desktop program's command line, and its answer where there is no display.
if(NOT TARGET tilewend)
  return()
endif()
add_test(NAME desktop.command_line
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/command_line_test.sh $<TARGET_FILE:tilewend>)
set_tests_properties(desktop.command_line PROPERTIES LABELS desktop TIMEOUT 120)
