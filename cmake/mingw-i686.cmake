# Cross-builds the 32-bit Windows DLL with mingw-w64 and runs its test
# programs under wine:
#     cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

# The posix thread model: std::this_thread needs it.
set(OSTRAKON_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_CXX_COMPILER ${OSTRAKON_MINGW_TRIPLET}-g++-posix)
set(CMAKE_OBJDUMP ${OSTRAKON_MINGW_TRIPLET}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${OSTRAKON_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C++ run-time, libgcc and the thread library go inside each image, so
# that the DLL and the test programs import nothing but Windows' own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

# Quiet and reproducible wine runs: a 32-bit prefix of the build's own,
# created by the first run, and no offer to install add-ons into it.
set(OSTRAKON_WINE_ENV
    WINEDEBUG=-all
    WINEARCH=win32
    WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix
    "WINEDLLOVERRIDES=mscoree,mshtml=")
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env ${OSTRAKON_WINE_ENV} wine)
