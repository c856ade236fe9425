# The layering rules over the sources below the tests. Arrows point down only:
#
#   engine/            nothing of the game or of what stands on it; the core
#                      nothing of its service folders (gl/, sdl/, headless/),
#                      and each of those nothing of the other two
#   cases/             engine/ and cases/ alone
#   front/             no shell/, hosts/ or playthrough/
#   shell/             no hosts/ or playthrough/
#   playthrough/       no hosts/
#   hosts/             not the director: the game's entries (shell/native.h)
#                      are a host's way in, with the services, the view and
#                      the renderer
#   everything here    nothing of tests/ or bench/, in an include or a
#                      CMake path
#
# Desktop-only code (SDL, X11, desktop GL, GLFW, GTK, Wayland) belongs to
# engine/sdl/ and the desktop and web hosts alone, so that the same sources
# build into the phone's library; GL ES and EGL are not desktop-only. A
# browser's headers (emscripten) stay in the hosts. The test seams (the
# recording services of engine/headless/, shell/testing.h) are for the tests
# and the benchmarks: nothing of the game, the shell, a host or the bot
# includes them or links them (engine_headless, shell_testing); the bot runs
# on whatever services its program installed.
#
# Fails naming each file and line that breaks a rule, with the rule.
# Variable: ROOT, the source tree to look at.
set(layers engine shell front cases playthrough hosts)

set(inc "^[ \t]*#[ \t]*include[ \t]*[<\"]")
# Each rule: the folders it looks at, those it leaves out, the kind of file
# (source or cmake), what a line must not match, and what breaking it means.
set(rules)
function(rule name from except kind rx what)
  set(rules ${rules} ${name} PARENT_SCOPE)
  set(rule_${name}_from "${from}" PARENT_SCOPE)
  set(rule_${name}_except "${except}" PARENT_SCOPE)
  set(rule_${name}_kind ${kind} PARENT_SCOPE)
  set(rule_${name}_rx "${rx}" PARENT_SCOPE)
  set(rule_${name}_what "${what}" PARENT_SCOPE)
endfunction()

set(everything "engine/;shell/;front/;cases/;playthrough/;hosts/")
rule(desktop "${everything}" "engine/sdl/;hosts/desktop/;hosts/web/" source
  "${inc}(SDL[2_./]|SDL\\.h|X11/|GL/|GLFW/|gtk/|gdk/|wayland-)"
  "desktop-only header outside engine/sdl/ and the desktop and web hosts")
rule(desktop_link "${everything}" "engine/sdl/;hosts/desktop/;hosts/web/" cmake
  "(engine_sdl|PkgConfig::SDL)"
  "the SDL services linked outside engine/sdl/ and the desktop and web hosts")
rule(browser "${everything}" "hosts/" source
  "${inc}emscripten"
  "a browser's header below the hosts")
rule(engine_up "engine/" "" source
  "${inc}(cases|front|shell|hosts|playthrough)/"
  "the engine includes the game or what stands on it")
rule(engine_core "engine/" "engine/gl/;engine/sdl/;engine/headless/" source
  "${inc}engine/(gl|sdl|headless)/"
  "the engine core includes one of its service folders")
rule(engine_gl "engine/gl/" "" source "${inc}engine/(sdl|headless)/"
  "the renderer includes another service folder")
rule(engine_sdl "engine/sdl/" "" source "${inc}engine/(gl|headless)/"
  "the desktop services include another service folder")
rule(engine_headless "engine/headless/" "" source "${inc}engine/(gl|sdl)/"
  "the recording services include another service folder")
rule(cases_up "cases/" "" source
  "${inc}(front|shell|hosts|playthrough)/"
  "a case includes the front end or what stands on it")
rule(front_up "front/" "" source
  "${inc}(shell|hosts|playthrough)/"
  "the front end includes the shell or what stands on it")
rule(shell_up "shell/" "" source
  "${inc}(hosts|playthrough)/"
  "the shell includes a host or the playthrough bot")
rule(playthrough_up "playthrough/" "" source
  "${inc}hosts/"
  "the playthrough bot includes a host")
rule(host_director "hosts/" "" source
  "${inc}engine/director\\.h"
  "a host reaches into the director past the entries of shell/native.h")
rule(tests "${everything}" "" source
  "${inc}(tests|bench)/"
  "includes the tests or the benchmarks")
rule(tests_path "${everything}" "" cmake
  "(\\$\\{[A-Za-z_]+\\}|\\.\\.)/(tests|bench)([/ \t)\"]|$)"
  "builds from the tests or the benchmarks")
rule(seams "engine/;shell/;front/;cases/;hosts/;playthrough/" "engine/headless/;shell/testing." source
  "${inc}(engine/headless/|shell/testing\\.h)"
  "a test seam in the game, the shell, a host or the bot")
rule(seams_link "engine/;shell/;front/;cases/;hosts/;playthrough/" "" cmake
  "target_link_libraries\\([^ \t)]+[ \t][^)]*(engine_headless|shell_testing)([ \t)]|$)"
  "a test seam linked into the game, the shell, a host or the bot")

function(starts_with_any path prefixes out)
  set(hit FALSE)
  foreach(p ${prefixes})
    string(FIND "${path}" "${p}" at)
    if(at EQUAL 0)
      set(hit TRUE)
    endif()
  endforeach()
  set(${out} ${hit} PARENT_SCOPE)
endfunction()

set(broken)
foreach(layer ${layers})
  file(GLOB_RECURSE files RELATIVE "${ROOT}" LIST_DIRECTORIES false
       "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.hpp" "${ROOT}/${layer}/*.c" "${ROOT}/${layer}/*.cc"
       "${ROOT}/${layer}/*.cpp" "${ROOT}/${layer}/CMakeLists.txt" "${ROOT}/${layer}/*.cmake")
  list(SORT files)
  foreach(file ${files})
    if(file MATCHES "(CMakeLists\\.txt|\\.cmake)$")
      set(kind cmake)
    else()
      set(kind source)
    endif()
    # The rules that look at this file.
    set(active)
    foreach(r ${rules})
      if(NOT rule_${r}_kind STREQUAL kind)
        continue()
      endif()
      starts_with_any("${file}" "${rule_${r}_from}" in)
      starts_with_any("${file}" "${rule_${r}_except}" out)
      if(in AND NOT out)
        list(APPEND active ${r})
      endif()
    endforeach()
    if(NOT active)
      continue()
    endif()
    file(STRINGS "${ROOT}/${file}" lines)
    set(n 0)
    foreach(line IN LISTS lines)
      math(EXPR n "${n} + 1")
      if(kind STREQUAL "source" AND NOT line MATCHES "${inc}")
        continue()
      endif()
      if(kind STREQUAL "cmake" AND line MATCHES "^[ \t]*#")
        continue()
      endif()
      foreach(r ${active})
        if(line MATCHES "${rule_${r}_rx}")
          string(STRIP "${line}" shown)
          list(APPEND broken "${file}:${n}: ${shown}   (${r}: ${rule_${r}_what})")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(broken)
  list(JOIN broken "\n  " text)
  message(FATAL_ERROR "the layers are broken:\n  ${text}")
endif()
message("the layers hold")
