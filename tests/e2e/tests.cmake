# Whole-game tests: the real game in the headless runner, driven through its automation script.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND AND TARGET tilewend-headless)
  set(e2e_cases
    FreshProfile.test_home_first_then_worlds_and_levels
    PlayLevels.test_first_level_by_its_stored_solution
    PlayLevels.test_last_level_of_a_world_leads_on
    PlayLevels.test_tall_phone_and_tablet_windows
    Rubies.test_hint_prices_and_video_reward
    Switches.test_pause_switches_follow_home_and_persist
    Dialogs.test_the_pause_dialog_keeps_the_board_still
    LevelSelect.test_tap_or_drag_and_locked_items
    WindowShapes.test_resizing_home_levels_and_a_level_in_play)
  foreach(case ${e2e_cases})
    tw_add_headless_script(e2e.${case} MODULE test_game.${case} LABEL e2e TIMEOUT 900)
  endforeach()
  # The hint's mark and the board's answers in the hand (test_hint.py).
  foreach(case Hint.test_mark_follows_slides_undo_and_redo Hint.test_mark_ends_with_replay_and_leaving
      Hint.test_a_board_continued_with_its_guide_up_keeps_its_mark
      Feedback.test_refused_slides_move_nothing
      Feedback.test_slides_tick_and_the_arrival_bursts_before_the_dialog
      Feedback.test_the_switch_off_is_felt_nowhere)
    tw_add_headless_script(e2e.${case} MODULE test_hint.${case} LABEL e2e TIMEOUT 300)
  endforeach()
  # Resetting progress leaves the store as a first launch leaves it (test_reset.py).
  tw_add_headless_script(e2e.Reset.test_the_store_after_a_reset_is_a_first_launchs
    MODULE test_reset.ResetToNewPlayer.test_the_store_after_a_reset_is_a_first_launchs
    LABEL e2e TIMEOUT 300)
  tw_add_headless_script(e2e.Playthrough.short_runs MODULE test_playthrough LABEL e2e TIMEOUT 300)
  tw_add_headless_script(e2e.Session.temporary_stores MODULE test_session LABEL e2e TIMEOUT 300)
endif()
