# tools/ndk-check's compiler: what an Android NDK r25 build compiles with, pieced together from
# Debian's packages. clang-14 for aarch64-linux-android24 (which defines __ANDROID__ and
# __ANDROID_API__ 24), LLVM 14's libc++ headers (the NDK's C++ library), and the arm64 glibc
# headers standing in for bionic's C headers (close enough for C++ code that uses only the C
# and POSIX calls both have). Only compiling is checked: nothing here can link.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
# The lists look at ANDROID as the NDK's toolchain file sets it.
set(ANDROID TRUE)
set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET aarch64-linux-android24)
set(CMAKE_CXX_COMPILER_TARGET aarch64-linux-android24)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(cw_libcxx /usr/lib/llvm-14/include/c++/v1)
set(cw_clang_builtins /usr/lib/llvm-14/lib/clang/14.0.6/include)
set(cw_target_libc /usr/aarch64-linux-gnu/include)
# No header of the build machine's own C library or C++ library may be found.
set(cw_system "-nostdinc -isystem ${cw_clang_builtins} -isystem ${cw_target_libc}")
# A warning the phone's compiler gives fails the check like an error.
set(CMAKE_C_FLAGS_INIT "${cw_system} -Werror")
set(CMAKE_CXX_FLAGS_INIT "-nostdinc++ -isystem ${cw_libcxx} ${cw_system} -Werror")
