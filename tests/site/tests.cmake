# The server scripts/web.sh runs for the browser version (no browser build needed).
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  add_test(NAME scripts.serve_site
    COMMAND ${Python3_EXECUTABLE} -m unittest -v test_serve_site
    WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR})
  set_tests_properties(scripts.serve_site PROPERTIES TIMEOUT 120
    ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1")
endif()
