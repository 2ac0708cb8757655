# Cross-compiling for 64-bit ARM Linux (a phone's CPU) with Debian's cross compiler and the
# arm64 packages installed next to the host's (multiarch). Used by tools/cross-test.
# Test programs run under qemu-user: binfmt_misc may be missing, so CTest and the test
# discovery start them through the emulator, with the arm64 library root as the guest's /.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CW_TARGET_TRIPLE aarch64-linux-gnu)

set(CMAKE_C_COMPILER ${CW_TARGET_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${CW_TARGET_TRIPLE}-g++)

# Multiarch: the target's libraries and pkg-config files live under the triple's folders of
# the host's own root, so no separate sysroot is needed.
set(CMAKE_LIBRARY_ARCHITECTURE ${CW_TARGET_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${CW_TARGET_TRIPLE}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# qemu's -L: the guest's dynamic loader and libraries are found under this root.
find_program(CW_QEMU qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CW_QEMU} -L /usr/${CW_TARGET_TRIPLE})
