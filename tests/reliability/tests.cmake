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
    tw_add_headless_script(reliability.${case} MODULE test_reliability.${case}
      LABEL reliability TIMEOUT 1500)
  endforeach()
endif()

# The board in progress across killed processes: continued equal after every slide, undo and
# redo, finished after a kill in its ball run, the hint's mark kept, B1 lines still read, and
# the offer's end.
if(Python3_FOUND AND TARGET tilewend-headless)
  foreach(case KillAfterEverySlide KillInTheBallRun OfferEnds MarkAfterRestart FormerFormat
      DamagedBoard)
    tw_add_headless_script(reliability.Resume.${case} MODULE test_resume.${case}
      LABEL reliability TIMEOUT 600)
  endforeach()
endif()
