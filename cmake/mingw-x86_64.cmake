# Cross-builds the x86-64 Windows DLL with mingw-w64 and runs its tests under
# wine in a 64-bit prefix:
#     cmake -S . -B build-win64 -G Ninja --toolchain cmake/mingw-x86_64.cmake
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(OSTRAKON_MINGW_TRIPLET x86_64-w64-mingw32)
set(OSTRAKON_WINE_ARCH win64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
