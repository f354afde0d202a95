# The headless runner: its parser and helpers in-process (test_headless), and whole scripts
# run by the program: scripts/ against its test scene, game/ against the real game. A script
# whose first line is "# expect-error: TEXT" must fail with TEXT on standard error; every
# other script must pass.
if(NOT TARGET tilewend-headless)
  return()
endif()

file(GLOB headless_test_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(test_headless ${headless_test_srcs})
target_link_libraries(test_headless PRIVATE tw_headless GTest::gtest GTest::gtest_main tw_flags)
target_compile_definitions(test_headless PRIVATE TW_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
gtest_discover_tests(test_headless WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy" DISCOVERY_TIMEOUT 60)

function(tw_headless_scripts kind scene)
  file(GLOB scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${kind}/*.tws)
  foreach(script ${scripts})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME headless.${kind}.${name}
      COMMAND ${CMAKE_COMMAND} -DRUNNER=$<TARGET_FILE:tilewend-headless> -DSCRIPT=${script}
        -DSCENE=${scene} -P ${CMAKE_CURRENT_LIST_DIR}/run_script.cmake
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    # The day's puzzle follows the local calendar: the scripts' dates are UTC's.
    set_tests_properties(headless.${kind}.${name} PROPERTIES
      ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;TZ=UTC" TIMEOUT 120)
  endforeach()
endfunction()
tw_headless_scripts(scripts test)
if(EXISTS ${CMAKE_SOURCE_DIR}/game/app/GameApp.cpp)
  tw_headless_scripts(game game)
endif()
# A script path that names a folder is refused with a message, like a missing file.
add_test(NAME headless.script_is_a_folder COMMAND ${CMAKE_COMMAND}
  "-DCOMMAND=$<TARGET_FILE:tilewend-headless>;--test-scene;--script;${CMAKE_CURRENT_LIST_DIR}/scripts"
  "-DEXPECT=cannot read .*scripts"
  -P ${CMAKE_SOURCE_DIR}/tests/levels/expect_failure.cmake)
set_tests_properties(headless.script_is_a_folder PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy" TIMEOUT 60)
# An asset folder given relative to the working folder serves every file, sprite sheets and
# fonts included, as the default absolute one does.
if(EXISTS ${CMAKE_SOURCE_DIR}/game/app/GameApp.cpp)
  file(RELATIVE_PATH _assets_rel ${CMAKE_CURRENT_BINARY_DIR} ${TW_ASSETS_DIR})
  add_test(NAME headless.relative_asset_folder COMMAND ${CMAKE_COMMAND}
    "-DCOMMAND=$<TARGET_FILE:tilewend-headless>;--assets;${_assets_rel};--script;${CMAKE_CURRENT_LIST_DIR}/data/home_then_worlds.tws"
    "-DFORBID=not found[^\n]*"
    -P ${CMAKE_CURRENT_LIST_DIR}/expect_clean_run.cmake)
  set_tests_properties(headless.relative_asset_folder PROPERTIES
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy" TIMEOUT 60)
endif()
# A script file is read a line at a time: an endless one (a device that never ends) stops at
# its first line, too long for the parser, with the usual message.
add_test(NAME headless.script_endless_device COMMAND ${CMAKE_COMMAND}
  "-DCOMMAND=$<TARGET_FILE:tilewend-headless>;--test-scene;--script;/dev/zero"
  "-DEXPECT=/dev/zero:1: line longer than 65536 characters"
  -P ${CMAKE_SOURCE_DIR}/tests/levels/expect_failure.cmake)
set_tests_properties(headless.script_endless_device PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy" TIMEOUT 60)
add_test(NAME headless.script_file_checked_before_it_runs COMMAND ${CMAKE_COMMAND}
  -DRUNNER=$<TARGET_FILE:tilewend-headless> -DOUT=${CMAKE_CURRENT_BINARY_DIR}/checked_first.json
  -DSCRIPT=${CMAKE_CURRENT_BINARY_DIR}/checked_first.tws
  -P ${CMAKE_CURRENT_LIST_DIR}/expect_checked_first.cmake)
set_tests_properties(headless.script_file_checked_before_it_runs PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy" TIMEOUT 60)
# The editor's boards are kept in the store across a restart of the runner.
if(EXISTS ${CMAKE_SOURCE_DIR}/game/app/GameApp.cpp)
  add_test(NAME headless.editor_boards_survive_a_restart COMMAND ${CMAKE_COMMAND}
    -DRUNNER=$<TARGET_FILE:tilewend-headless>
    -DFIRST=${CMAKE_CURRENT_LIST_DIR}/data/editor_keep_boards.tws
    -DSECOND=${CMAKE_CURRENT_LIST_DIR}/data/editor_reopen_boards.tws
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/editor_boards
    -P ${CMAKE_CURRENT_LIST_DIR}/expect_editor_boards.cmake)
  set_tests_properties(headless.editor_boards_survive_a_restart PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy" TIMEOUT 120)
endif()
# The slides made, the hints bought and a level's best survive a restart, and the
# statistics and the level-complete dialog read them back.
if(EXISTS ${CMAKE_SOURCE_DIR}/game/app/GameApp.cpp)
  add_test(NAME headless.stats_survive_a_restart COMMAND ${CMAKE_COMMAND}
    -DRUNNER=$<TARGET_FILE:tilewend-headless>
    -DFIRST=${CMAKE_CURRENT_LIST_DIR}/data/stats_first_run.tws
    -DSECOND=${CMAKE_CURRENT_LIST_DIR}/data/stats_second_run.tws
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/stats_restart
    -P ${CMAKE_CURRENT_LIST_DIR}/expect_restart.cmake)
  set_tests_properties(headless.stats_survive_a_restart PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy" TIMEOUT 120)
endif()
# Progress that cannot be saved is told to the player in the game's own look, once a session.
if(EXISTS ${CMAKE_SOURCE_DIR}/game/app/GameApp.cpp)
  add_test(NAME headless.save_notice_once COMMAND ${CMAKE_COMMAND}
    -DRUNNER=$<TARGET_FILE:tilewend-headless> -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/data/save_notice_once.tws
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/save_notice
    -P ${CMAKE_CURRENT_LIST_DIR}/expect_save_notice.cmake)
  set_tests_properties(headless.save_notice_once PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy" TIMEOUT 120)
endif()
# Resetting progress keeps everything until its second step, then leaves a new player's store.
if(EXISTS ${CMAKE_SOURCE_DIR}/game/app/GameApp.cpp)
  add_test(NAME headless.settings_reset_store COMMAND ${CMAKE_COMMAND}
    -DRUNNER=$<TARGET_FILE:tilewend-headless>
    -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/data/settings_reset_store.tws
    -DEXPECTED=${CMAKE_CURRENT_LIST_DIR}/data/settings_reset_store.expected
    -P ${CMAKE_CURRENT_LIST_DIR}/expect_reset_store.cmake)
  set_tests_properties(headless.settings_reset_store PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy" TIMEOUT 120)
  # The system's wish for less motion is the setting's default; the player's choice wins.
  add_test(NAME headless.settings_system_reduced_motion COMMAND ${CMAKE_COMMAND}
    -DRUNNER=$<TARGET_FILE:tilewend-headless>
    -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/data/settings_system_reduced_motion.tws -DSCENE=game
    -P ${CMAKE_CURRENT_LIST_DIR}/run_script.cmake)
  set_tests_properties(headless.settings_system_reduced_motion PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;TILEWEND_REDUCED_MOTION=1"
    TIMEOUT 120)
endif()
# On a device that vibrates, settings offer the vibration switch.
if(EXISTS ${CMAKE_SOURCE_DIR}/game/app/GameApp.cpp)
  add_test(NAME headless.settings_vibration COMMAND $<TARGET_FILE:tilewend-headless> --size 360x640
    --vibrate --script ${CMAKE_CURRENT_LIST_DIR}/data/settings_vibration.tws)
  set_tests_properties(headless.settings_vibration PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy" TIMEOUT 120)
endif()
