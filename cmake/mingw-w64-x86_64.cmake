# Cross-builds 64-bit Windows programs with Debian's MinGW-w64 (the posix
# thread model, for std::thread and std::mutex) and runs them under Wine.
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CORVALE_MINGW_TARGET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${CORVALE_MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CORVALE_MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${CORVALE_MINGW_TARGET}-windres)

# Headers, libraries and packages come from the MinGW tree only: never the
# host's Linux builds of the same libraries.
set(CMAKE_FIND_ROOT_PATH /usr/${CORVALE_MINGW_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The runtime (libgcc, libstdc++, winpthread) linked in, so that an .exe runs
# under Wine or on Windows without hunting for MinGW's DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# ctest, and GoogleTest's discovery at build time, start the tests through
# Wine; the caller chooses the prefix (WINEPREFIX).
find_program(CORVALE_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(CORVALE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CORVALE_WINE})
endif()
