# The shipped library holds no test seam: none of the recording services
# (engine::headless) nor the tests' relaunch (shell::testing) is linked in.
# Variables: NM, the symbol lister; LIBRARY, the library to look into.
execute_process(COMMAND "${NM}" -C --defined-only "${LIBRARY}"
  OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot list the symbols of ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]*(engine::headless::|shell::testing::)[^\n]*" seams "${symbols}")
if(seams)
  list(LENGTH seams count)
  list(SUBLIST seams 0 5 shown)
  list(JOIN shown "\n  " text)
  message(FATAL_ERROR "test seams in ${LIBRARY} (${count} symbols), such as:\n  ${text}")
endif()
message("no test seam in ${LIBRARY}")
