# The browser build. Its pure pieces are tested natively (test_web); the whole of it is built
# with emscripten into build/web and played in headless Chromium, which the sanitizer run
# leaves out (it would only repeat it).
tw_add_test_dir(web tw_engine)
# The browser store's rules are plain C++: tested here over a storage of our own.
target_sources(test_web PRIVATE ${CMAKE_SOURCE_DIR}/engine/platform/web/BrowserKvStore.cpp)
if(NOT TW_SANITIZE)
  add_test(NAME web.level1_in_chromium COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/web-test.sh)
  set_tests_properties(web.level1_in_chromium PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900 LABELS web)
endif()
