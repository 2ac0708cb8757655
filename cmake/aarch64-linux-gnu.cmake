# Cross-compiling for 64-bit ARM Linux (a phone's CPU) with Debian's cross compiler and the
# arm64 packages installed next to the host's (multiarch). Used by tools/cross-test.
# Test programs run under qemu-user: binfmt_misc may be missing, so CTest and the test
# discovery start them through the emulator.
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

# The guest's root is the host's own: its dynamic loader (/lib/ld-linux-aarch64.so.1) then comes
# from the same arm64 libc6 package as the libc.so.6 it loads from /lib/aarch64-linux-gnu. With
# the cross compiler's folder as the root (-L /usr/aarch64-linux-gnu) the loader was the cross
# package's older build next to the newer libc; the two disagree on the loader's private data,
# and the first pthread_create walked a broken list of cached stacks for ever.
find_program(CW_QEMU qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CW_QEMU} -L /)
