# Cross-builds 64-bit Windows console programs on Debian with MinGW-w64 (g++-mingw-w64-x86-64),
# linked statically so that each .exe needs only the system's own DLLs, and runs them under
# wine64 wherever CMake or CTest executes a built program (tests, test discovery, try_run).
#
#   cmake -S . -B /tmp/build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# QUELB_MINGW_THREADS picks the compiler's thread model: "posix" (default; std::thread and
# std::mutex work, winpthreads is linked in statically) or "win32" (GCC 12's win32 model has
# no std::thread).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUELB_MINGW_THREADS "posix" CACHE STRING "MinGW-w64 thread model: posix or win32")
set_property(CACHE QUELB_MINGW_THREADS PROPERTY STRINGS posix win32)
# try_compile projects read this file again; they must pick the same compiler.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUELB_MINGW_THREADS)

set(_quelb_triple x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${_quelb_triple}-gcc-${QUELB_MINGW_THREADS} REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${_quelb_triple}-g++-${QUELB_MINGW_THREADS} REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${_quelb_triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${_quelb_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained .exe: no libstdc++-6.dll, libgcc_s_seh-1.dll or libwinpthread-1.dll.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Every built program runs through the wine wrapper, in a wine prefix of the build tree's own,
# created on first use.
get_filename_component(_quelb_wine_sh "${CMAKE_CURRENT_LIST_DIR}/../tests/windows/wine.sh" ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${_quelb_wine_sh};run;--prefix;${CMAKE_BINARY_DIR}/wineprefix")
