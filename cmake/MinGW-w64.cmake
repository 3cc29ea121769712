# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (package mingw-w64):
#   cmake -S . -B build/windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW-w64.cmake \
#     -DPADLOOM_UI=OFF -DPADLOOM_TESTS=OFF -DPADLOOM_BENCH=OFF
# The POSIX threading flavour of the compiler is the one whose C++ library has std::thread and
# std::mutex. The programs are linked statically, the compiler's own libraries included, so that
# an .exe needs no DLL beside the ones every Windows has.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(padloom_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${padloom_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${padloom_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${padloom_mingw}-windres)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

set(CMAKE_FIND_ROOT_PATH /usr/${padloom_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# CLI11 and nlohmann/json are header-only and installed for the host; their CMake packages are
# found there (src/cli copies just their headers for the cross compiler).
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# The tests that run an .exe run it through Wine.
find_program(padloom_wine NAMES wine64 wine NO_CACHE)
if(padloom_wine)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${padloom_wine})
endif()
