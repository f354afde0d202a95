# Runs FIRST and then SECOND on the same save store, as two launches of the game; both must
# pass. -DRUNNER=... -DFIRST=... -DSECOND=... -DWORK=...
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(script ${FIRST} ${SECOND})
  execute_process(COMMAND ${RUNNER} --store ${WORK}/store --script ${script}
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${script} failed (${rc}):\n${err}\n${out}")
  endif()
endforeach()
