# Runs the reset script on a fresh store and compares the values it prints (store get) with
# the expected list: before the reset the old player's, after it a new player's.
# -DRUNNER=... -DSCRIPT=... -DEXPECTED=...
execute_process(COMMAND ${RUNNER} --size 360x640 --script ${SCRIPT}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} failed (${rc}):\n${err}\n${out}")
endif()
file(READ ${EXPECTED} want)
if(NOT out STREQUAL want)
  message(FATAL_ERROR "the store after the script differs:\n--- expected\n${want}--- got\n${out}")
endif()
string(REGEX MATCHALL "Settings: progress reset to a new player's" lines "${err}")
list(LENGTH lines count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one reset, logged once; got ${count}:\n${err}")
endif()
