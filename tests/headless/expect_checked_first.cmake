# A script file is checked whole before it runs: one whose last line is bad fails with that
# line's message and has run nothing (its first line would have written OUT).
# -DRUNNER=... -DOUT=... -DSCRIPT=...
file(REMOVE ${OUT})
file(WRITE ${SCRIPT} "state ${OUT}\nadvance 1\nadvance ten\n")
execute_process(COMMAND ${RUNNER} --test-scene --script ${SCRIPT}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "expected exit code 1, got ${rc}\n${err}")
endif()
if(NOT err MATCHES ":3: SECONDS: expected a number")
  message(FATAL_ERROR "expected the third line's message, got:\n${err}")
endif()
if(EXISTS ${OUT})
  message(FATAL_ERROR "the script ran before it was checked: ${OUT} was written")
endif()
