# The layering rule: the engine core, the shell, the title, the cases and any
# host but the desktop one stay free of desktop-only code, so that the same
# sources build into the phone's library. SDL (and any other windowing or
# desktop-GL header) belongs to engine/sdl/ and hosts/desktop/ alone; GL ES
# and EGL are not desktop-only. Fails naming each file and line that breaks it.
# Variable: ROOT, the source tree to look at.
set(layers engine shell front cases hosts)
set(desktop_only_dirs engine/sdl/ hosts/desktop/)
# Headers of SDL, X11, desktop OpenGL, GLFW, GTK and Wayland.
set(include_rx "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL[2_./]|SDL\\.h|X11/|GL/|GLFW/|gtk/|gdk/|wayland-)")
# CMake linking the SDL services or SDL itself.
set(link_rx "(engine_sdl|PkgConfig::SDL)")

set(broken)
foreach(layer ${layers})
  file(GLOB_RECURSE files RELATIVE "${ROOT}" LIST_DIRECTORIES false
       "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.hpp" "${ROOT}/${layer}/*.c" "${ROOT}/${layer}/*.cc"
       "${ROOT}/${layer}/*.cpp" "${ROOT}/${layer}/CMakeLists.txt")
  list(SORT files)
  foreach(file ${files})
    set(allowed FALSE)
    foreach(dir ${desktop_only_dirs})
      string(FIND "${file}" "${dir}" at)
      if(at EQUAL 0)
        set(allowed TRUE)
      endif()
    endforeach()
    if(allowed)
      continue()
    endif()
    if(file MATCHES "CMakeLists.txt$")
      set(rx "${link_rx}")
    else()
      set(rx "${include_rx}")
    endif()
    file(STRINGS "${ROOT}/${file}" lines)
    set(n 0)
    foreach(line IN LISTS lines)
      math(EXPR n "${n} + 1")
      if(line MATCHES "${rx}")
        string(STRIP "${line}" line)
        list(APPEND broken "${file}:${n}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(broken)
  list(JOIN broken "\n  " text)
  message(FATAL_ERROR "desktop-only code outside engine/sdl/ and hosts/desktop/:\n  ${text}")
endif()
message("no desktop-only code below the hosts")
