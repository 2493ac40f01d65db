# Cross-builds the Linux library for 32-bit x86 and runs its tests under qemu-user:
#     cmake -S . -B build-x86 -G Ninja --toolchain cmake/linux-x86.cmake
set(OSTRAKON_CROSS_PLATFORM linux-x86)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
