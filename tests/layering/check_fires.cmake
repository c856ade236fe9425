# Runs the layering check (CHECK) over the fixture tree (FIXTURE), in which
# every line that breaks a rule on purpose ends with "breaks: RULE". Passes
# when the check fails naming exactly those lines, each with its rule, and
# when every rule of the check is broken somewhere in the fixture.
execute_process(COMMAND "${CMAKE_COMMAND}" "-DROOT=${FIXTURE}" -P "${CHECK}"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(rc EQUAL 0)
  message(FATAL_ERROR "the layering check passed a tree that breaks it:\n${out}${err}")
endif()

set(expected)
file(GLOB_RECURSE files RELATIVE "${FIXTURE}" LIST_DIRECTORIES false "${FIXTURE}/*")
list(SORT files)
foreach(file ${files})
  file(STRINGS "${FIXTURE}/${file}" lines)
  set(n 0)
  foreach(line IN LISTS lines)
    math(EXPR n "${n} + 1")
    if(line MATCHES "breaks: ([a-z_]+)")
      list(APPEND expected "${file}:${n} ${CMAKE_MATCH_1}")
    endif()
  endforeach()
endforeach()

set(reported)
string(REGEX MATCHALL "[^ \t\n]+:[0-9]+: [^\n]*\\([a-z_]+: [^()\n]*\\)" hits "${err}")
foreach(hit ${hits})
  string(REGEX MATCH "^([^ \t\n]+:[0-9]+): .*\\(([a-z_]+): [^()\n]*\\)$" _ "${hit}")
  list(APPEND reported "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
endforeach()
list(SORT expected)
list(SORT reported)
if(NOT expected STREQUAL reported)
  list(JOIN expected "\n  " e)
  list(JOIN reported "\n  " r)
  message(FATAL_ERROR "expected the check to name\n  ${e}\nbut it named\n  ${r}\n(its output:\n${err})")
endif()

# Every rule of the check is broken somewhere in the fixture.
file(STRINGS "${CHECK}" defs REGEX "^rule\\(([a-z_]+) ")
foreach(def ${defs})
  string(REGEX MATCH "^rule\\(([a-z_]+) " _ "${def}")
  if(NOT expected MATCHES " ${CMAKE_MATCH_1}(;|$)")
    message(FATAL_ERROR "no line of the fixture breaks the rule ${CMAKE_MATCH_1}")
  endif()
endforeach()
list(LENGTH expected count)
message("the check names each of the ${count} lines that break a rule, and nothing else")
