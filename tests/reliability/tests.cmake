# Reliability: the save store under SIGKILL (with its writer process, and while it repairs a
# store at start-up) and the game started on a damaged store and played for many levels
# through the headless runner.
add_executable(store_writer ${CMAKE_CURRENT_LIST_DIR}/store_writer.cpp)
target_link_libraries(store_writer PRIVATE tw_engine tw_flags)

add_executable(test_reliability ${CMAKE_CURRENT_LIST_DIR}/store_kill_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/store_recovery_kill_test.cpp)
target_link_libraries(test_reliability PRIVATE tw_engine GTest::gtest GTest::gtest_main tw_flags)
target_compile_definitions(test_reliability PRIVATE TW_STORE_WRITER="$<TARGET_FILE:store_writer>")
add_dependencies(test_reliability store_writer)
gtest_discover_tests(test_reliability WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy" TIMEOUT 300
  DISCOVERY_TIMEOUT 60)

# The game on a damaged store, and sixty levels in a row (long_play.py plays 1,000 by hand:
# bench/reliability_long_play.sh).
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND AND TARGET tilewend-headless)
  foreach(case DamagedStore LongPlay)
    add_test(NAME reliability.${case}
      COMMAND ${Python3_EXECUTABLE} -m unittest -v test_reliability.${case}
      WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR})
    set_tests_properties(reliability.${case} PROPERTIES LABELS reliability TIMEOUT 1500
      ENVIRONMENT "TW_HEADLESS=$<TARGET_FILE:tilewend-headless>;SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;PYTHONDONTWRITEBYTECODE=1")
  endforeach()
endif()

# The board in progress across killed processes: continued equal after every slide, undo and
# redo, finished after a kill in its ball run, the hint's mark kept, B1 lines still read, and
# the offer's end.
if(Python3_FOUND AND TARGET tilewend-headless)
  foreach(case KillAfterEverySlide KillInTheBallRun OfferEnds MarkAfterRestart FormerFormat
      DamagedBoard)
    add_test(NAME reliability.Resume.${case}
      COMMAND ${Python3_EXECUTABLE} -m unittest -v test_resume.${case}
      WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR})
    set_tests_properties(reliability.Resume.${case} PROPERTIES LABELS reliability TIMEOUT 600
      ENVIRONMENT "TW_HEADLESS=$<TARGET_FILE:tilewend-headless>;SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;PYTHONDONTWRITEBYTECODE=1")
  endforeach()
endif()
