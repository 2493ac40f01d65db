# Shared by the Windows toolchain files, which set CMAKE_SYSTEM_PROCESSOR,
# OSTRAKON_MINGW_TRIPLET and OSTRAKON_WINE_ARCH first: mingw-w64's compiler for
# that triplet with the posix thread model (std::this_thread needs it), and the
# test programs run by wine in a prefix of the build's own.
set(CMAKE_SYSTEM_NAME Windows)
include(${CMAKE_CURRENT_LIST_DIR}/cross-tools.cmake)
ostrakon_cross_tools(${OSTRAKON_MINGW_TRIPLET} -posix NM OBJDUMP STRIP)

# The C++ run-time, libgcc and the thread library go inside each image, so
# that the DLL and the test programs import nothing but Windows' own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

# Quiet and reproducible wine runs: a prefix of the build's own, of the
# target's word size, created by the first run (wine-run.sh), and no offer
# to install add-ons into it.
set(OSTRAKON_WINE_ENV
    WINEDEBUG=-all
    WINEARCH=${OSTRAKON_WINE_ARCH}
    WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix
    "WINEDLLOVERRIDES=mscoree,mshtml=")
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env ${OSTRAKON_WINE_ENV} ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
