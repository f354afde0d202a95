# Runs SCRIPT on the game with a store folder whose place a plain file takes, so no store can
# be made: the script checks the notice; its screenshot is kept beside the test's output.
# -DRUNNER=... -DSCRIPT=... -DWORK=...
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/blocker "a file where the store's folder would be")
execute_process(COMMAND ${RUNNER} --store ${WORK}/blocker/store --script ${SCRIPT}
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the notice script failed (${rc}):\n${err}\n${out}")
endif()
if(NOT EXISTS ${WORK}/save_notice.png)
  message(FATAL_ERROR "no screenshot of the notice")
endif()
