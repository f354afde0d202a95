# Screenshot comparison and seed repeatability, through the headless runner. The pictures are
# decoded with python3-pil, which the system Python carries (scripts/deps.sh, tools group).
find_package(Python3 COMPONENTS Interpreter)
if(TARGET tilewend-headless AND (Python3_Interpreter_FOUND OR EXISTS /usr/bin/python3))
  set(tw_screens_python ${Python3_EXECUTABLE})
  if(EXISTS /usr/bin/python3)
    execute_process(COMMAND ${Python3_EXECUTABLE} -c "import PIL"
      RESULT_VARIABLE tw_pil_missing OUTPUT_QUIET ERROR_QUIET)
    if(tw_pil_missing OR NOT Python3_Interpreter_FOUND)
      set(tw_screens_python /usr/bin/python3)
    endif()
  endif()
  foreach(case ScreenshotTest SeedTest)
    tw_add_headless_script(screens.${case} MODULE test_screens.${case} LABEL screens TIMEOUT 600
      PYTHON ${tw_screens_python})
  endforeach()
endif()
