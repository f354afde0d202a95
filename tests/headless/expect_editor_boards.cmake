# The editor's boards survive a restart: FIRST keeps two boards in a fresh store, SECOND
# (a new run of the runner on the same store) finds them, reopens them and reads a damaged
# list as none, with one log line.
# -DRUNNER=... -DFIRST=... -DSECOND=... -DWORK=...
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(script ${FIRST} ${SECOND})
  execute_process(COMMAND ${RUNNER} --size 360x640 --store ${WORK}/store --script ${script}
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${script} failed (${rc}):\n${err}\n${out}")
  endif()
endforeach()
string(REGEX MATCHALL "editor: saved boards are damaged, read as none: [^\n]*" lines "${err}")
list(LENGTH lines count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one line about the damaged list, got ${count}:\n${err}")
endif()
