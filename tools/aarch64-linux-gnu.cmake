# Cross build for 64-bit ARM Linux with Debian's cross toolchain
# (g++-aarch64-linux-gnu) and the arm64 multiarch libraries; the programs run
# under qemu user-mode emulation (ctest and GoogleTest's discovery go through
# CMAKE_CROSSCOMPILING_EMULATOR). tools/test-arm64.sh uses it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(triple aarch64-linux-gnu)

set(CMAKE_C_COMPILER ${triple}-gcc)
set(CMAKE_CXX_COMPILER ${triple}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${triple})

# Libraries and headers of the target only; programs (pkg-config, java) of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${triple}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# The cross toolchain's loader and C++ runtime live under /usr/aarch64-linux-gnu;
# the multiarch libraries (pugixml, stb) under /usr/lib/aarch64-linux-gnu.
find_program(DETECTIVE_QEMU_AARCH64 NAMES qemu-aarch64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${DETECTIVE_QEMU_AARCH64} -L /usr/${triple}
    -E LD_LIBRARY_PATH=/usr/${triple}/lib:/usr/lib/${triple})
