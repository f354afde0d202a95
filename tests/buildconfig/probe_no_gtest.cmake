# Configures SOURCE_DIR in WORK (emptied first) with the tests on and GoogleTest hidden from
# find_package; fails unless that configure fails and names GTest.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK} -G ${GENERATOR}
    -DTW_BUILD_TESTS=ON -DTW_BUILD_BENCH=OFF -DTW_BUILD_TOOLS=OFF
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(REMOVE_RECURSE ${WORK})
if(rc EQUAL 0)
  message(FATAL_ERROR "tests on without GoogleTest configured anyway:\n${out}")
endif()
if(NOT out MATCHES "GTest")
  message(FATAL_ERROR "the configure failed without naming GTest:\n${out}")
endif()
