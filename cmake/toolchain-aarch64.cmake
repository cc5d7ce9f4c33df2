# Cross build for 64-bit ARM Linux (the phone's ABI family) with Debian's cross compiler and the
# multiarch :arm64 libraries installed beside the host's (scripts/test-arm64 installs them).
# Programs built here run under qemu-user; CTest and test discovery go through the emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Multiarch headers live under /usr/include; they go after the cross compiler's own so its C library
# headers win.
set(_multiarch_flags "-idirafter /usr/include/aarch64-linux-gnu -idirafter /usr/include")
set(CMAKE_C_FLAGS_INIT "${_multiarch_flags}")
set(CMAKE_CXX_FLAGS_INIT "${_multiarch_flags}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,/usr/lib/aarch64-linux-gnu")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,-rpath-link,/usr/lib/aarch64-linux-gnu")

# Packages are searched only among the arm64 ones.
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(CMAKE_FIND_ROOT_PATH /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The arm64 loader and libraries are installed at their multiarch places, so qemu needs no prefix.
find_program(TILEFALL_QEMU_AARCH64 qemu-aarch64)
if(TILEFALL_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TILEFALL_QEMU_AARCH64})
endif()
