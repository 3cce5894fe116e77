# Run once vell_gpu_tests is linked: writes CTEST_FILE with one CTest test per GoogleTest
# suite the executable lists, named gpu.<suite>.
# Variables: TEST_EXECUTABLE, WORKING_DIRECTORY, CTEST_FILE.
execute_process(COMMAND ${TEST_EXECUTABLE} --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed: ${status}")
endif()
# Suite lines start in the first column and end with a dot; test lines are indented.
string(REGEX MATCHALL "(^|\n)[A-Za-z0-9_/]+\\." suites "${listing}")
set(content "")
foreach(suite ${suites})
  string(REGEX REPLACE "^\n?(.*)\\.$" "\\1" suite "${suite}")
  string(APPEND content
    "add_test(gpu.${suite} \"${TEST_EXECUTABLE}\" --gtest_filter=${suite}.*)\n"
    "set_tests_properties(gpu.${suite} PROPERTIES LABELS gpu WORKING_DIRECTORY \"${WORKING_DIRECTORY}\""
    " ENVIRONMENT SDL_VIDEODRIVER=offscreen RESOURCE_LOCK gpu)\n")
endforeach()
file(WRITE ${CTEST_FILE} "${content}")
