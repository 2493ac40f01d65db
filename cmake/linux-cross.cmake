# Shared by the Linux cross toolchain files, which set OSTRAKON_CROSS_PLATFORM
# first, a platform of platforms.txt: Debian's cross compiler of its line
# (g++-<triplet>), the target libraries under /usr/<triplet>, and the test
# programs run by its emulator, qemu-user with that folder as the target's
# root.
include(${CMAKE_CURRENT_LIST_DIR}/OstrakonPlatforms.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/cross-tools.cmake)
set(CMAKE_SYSTEM_NAME Linux)
list(GET OSTRAKON_PLATFORM_${OSTRAKON_CROSS_PLATFORM}_OS_ARCH 0 CMAKE_SYSTEM_PROCESSOR)
list(GET OSTRAKON_PLATFORM_${OSTRAKON_CROSS_PLATFORM}_PACKAGES 0 compiler_package)
string(REGEX REPLACE "^g\\+\\+-" "" OSTRAKON_CROSS_TRIPLET "${compiler_package}")
ostrakon_cross_tools(${OSTRAKON_CROSS_TRIPLET} "" NM OBJDUMP READELF STRIP)

# The target's loader reads the host's /etc/ld.so.cache, which names Debian's
# multiarch libraries of the same architecture once any are installed (a
# foreign JVM needs them); it would then load a C library and a C++ library
# that do not match the cross compiler's. The library path comes before that
# cache: every emulated program runs on the cross folder's libraries alone.
set(OSTRAKON_CROSS_LIBRARIES /usr/${OSTRAKON_CROSS_TRIPLET}/lib)
set(CMAKE_CROSSCOMPILING_EMULATOR ${OSTRAKON_PLATFORM_${OSTRAKON_CROSS_PLATFORM}_EMULATOR}
    -L /usr/${OSTRAKON_CROSS_TRIPLET} -E LD_LIBRARY_PATH=${OSTRAKON_CROSS_LIBRARIES})
