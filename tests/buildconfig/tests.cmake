# The build's own settings as a fresh configure makes them: CI must get -Werror unless it was
# told otherwise, and a build elsewhere must not. Each row configures the project anew in a
# scratch folder and reads the engine's compile command.
set(tw_buildconfig_cases
  # name              CI in the environment   extra option         -Werror expected
  "ci_default         true                    none                 yes"
  "ci_told_otherwise  true                    -DTW_WERROR=OFF      no"
  "local_default      unset                   none                 no"
)
foreach(row ${tw_buildconfig_cases})
  string(REGEX REPLACE " +" ";" fields "${row}")
  list(GET fields 0 name)
  list(GET fields 1 ci)
  list(GET fields 2 option)
  list(GET fields 3 expect)
  add_test(NAME buildconfig.werror.${name}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DGENERATOR=${CMAKE_GENERATOR}
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/buildconfig/${name} -DCI=${ci} -DOPTION=${option}
      -DEXPECT=${expect} -P ${CMAKE_CURRENT_LIST_DIR}/probe_werror.cmake)
  set_tests_properties(buildconfig.werror.${name} PROPERTIES LABELS buildconfig)
endforeach()
# Tests asked for without GoogleTest: the configure stops and names the missing package,
# instead of making a build that holds no tests.
add_test(NAME buildconfig.tests_need_gtest
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DGENERATOR=${CMAKE_GENERATOR}
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/buildconfig/no_gtest
    -P ${CMAKE_CURRENT_LIST_DIR}/probe_no_gtest.cmake)
set_tests_properties(buildconfig.tests_need_gtest PROPERTIES LABELS buildconfig)
