# What the engine links that a build for a browser (WebAssembly) or a phone
# (the Android NDK) cannot take from the system: pugixml compiled from its
# source (Debian's source package, fetched by tools/web.sh and
# tools/android-deps.sh), the stb headers with their implementations compiled
# here (stb.c), and GL ES 2 with EGL from the platform. Included by the
# top-level CMakeLists.txt before the engine, so the engine's own
# find_package and pkg-config look-ups see the targets already made.

set(DETECTIVE_PUGIXML_SOURCE_DIR "" CACHE PATH "pugixml's source tree (with src/pugixml.cpp), for a web or Android build")
if(NOT EXISTS "${DETECTIVE_PUGIXML_SOURCE_DIR}/src/pugixml.cpp")
  message(FATAL_ERROR "this build needs pugixml's source: set DETECTIVE_PUGIXML_SOURCE_DIR (tools/web.sh and "
                      "tools/android-deps.sh fetch it)")
endif()
add_library(bundled_pugixml STATIC "${DETECTIVE_PUGIXML_SOURCE_DIR}/src/pugixml.cpp")
target_include_directories(bundled_pugixml SYSTEM PUBLIC "${DETECTIVE_PUGIXML_SOURCE_DIR}/src")
add_library(pugixml::pugixml ALIAS bundled_pugixml)

# The headers are included as <stb/NAME.h>: a folder of their own, so that the
# build machine's /usr/include stays out of the build.
set(DETECTIVE_STB_INCLUDE_DIR "/usr/include/stb" CACHE PATH "the stb headers (Debian's libstb-dev)")
set(bundled_stb_root "${CMAKE_BINARY_DIR}/bundled-include")
file(MAKE_DIRECTORY "${bundled_stb_root}/stb")
foreach(h stb_image.h stb_image_write.h stb_truetype.h stb_rect_pack.h)
  configure_file("${DETECTIVE_STB_INCLUDE_DIR}/${h}" "${bundled_stb_root}/stb/${h}" COPYONLY)
endforeach()
add_library(bundled_stb STATIC "${CMAKE_CURRENT_LIST_DIR}/stb.c")
target_include_directories(bundled_stb SYSTEM PUBLIC "${bundled_stb_root}" "${bundled_stb_root}/stb")
add_library(PkgConfig::STB ALIAS bundled_stb)

if(EMSCRIPTEN)
  # WebGL 1 is GL ES 2; the browser gives the context, no EGL library to find.
  add_library(web_gles2 INTERFACE)
  add_library(PkgConfig::GLES2 ALIAS web_gles2)
  add_library(PkgConfig::EGL ALIAS web_gles2)
else()
  # The NDK's own GL ES 2 and EGL.
  add_library(platform_gles2 INTERFACE)
  target_link_libraries(platform_gles2 INTERFACE GLESv2)
  add_library(platform_egl INTERFACE)
  target_link_libraries(platform_egl INTERFACE EGL)
  add_library(PkgConfig::GLES2 ALIAS platform_gles2)
  add_library(PkgConfig::EGL ALIAS platform_egl)
endif()
