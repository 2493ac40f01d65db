# Cross-builds the 32-bit Windows DLL with mingw-w64 and runs its tests under
# wine in a 32-bit prefix:
#     cmake -S . -B build-win32 -G Ninja --toolchain cmake/mingw-i686.cmake
set(CMAKE_SYSTEM_PROCESSOR i686)
set(OSTRAKON_MINGW_TRIPLET i686-w64-mingw32)
set(OSTRAKON_WINE_ARCH win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
