# What the engine links that a WebAssembly build cannot take from the system:
# pugixml compiled from its source (Debian's source package, fetched by
# tools/web.sh), and the stb headers with their implementations compiled here.
# Included by the top-level CMakeLists.txt before the engine, so the engine's
# own find_package and pkg-config look-ups see the targets already made.

set(DETECTIVE_PUGIXML_SOURCE_DIR "" CACHE PATH "pugixml's source tree (with src/pugixml.cpp), for the WebAssembly build")
if(NOT EXISTS "${DETECTIVE_PUGIXML_SOURCE_DIR}/src/pugixml.cpp")
  message(FATAL_ERROR "the web build needs pugixml's source: set DETECTIVE_PUGIXML_SOURCE_DIR (tools/web.sh fetches it)")
endif()
add_library(web_pugixml STATIC "${DETECTIVE_PUGIXML_SOURCE_DIR}/src/pugixml.cpp")
target_include_directories(web_pugixml SYSTEM PUBLIC "${DETECTIVE_PUGIXML_SOURCE_DIR}/src")
add_library(pugixml::pugixml ALIAS web_pugixml)

# The headers are included as <stb/NAME.h>: a folder of their own, so that the
# host's /usr/include stays out of the WebAssembly build.
set(DETECTIVE_STB_INCLUDE_DIR "/usr/include/stb" CACHE PATH "the stb headers (Debian's libstb-dev)")
set(web_stb_root "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${web_stb_root}/stb")
foreach(h stb_image.h stb_image_write.h stb_truetype.h stb_rect_pack.h)
  configure_file("${DETECTIVE_STB_INCLUDE_DIR}/${h}" "${web_stb_root}/stb/${h}" COPYONLY)
endforeach()
add_library(web_stb STATIC "${CMAKE_CURRENT_LIST_DIR}/stb.c")
target_include_directories(web_stb SYSTEM PUBLIC "${web_stb_root}" "${web_stb_root}/stb")
add_library(PkgConfig::STB ALIAS web_stb)

# WebGL 1 is GL ES 2; the browser gives the context, no EGL library to find.
add_library(web_gles2 INTERFACE)
add_library(PkgConfig::GLES2 ALIAS web_gles2)
add_library(PkgConfig::EGL ALIAS web_gles2)
