# Cross-builds the Linux library for 32-bit ARM with hard-float calls (armhf) and runs its tests under qemu-user:
#     cmake -S . -B build-arm -G Ninja --toolchain cmake/linux-arm.cmake
set(OSTRAKON_CROSS_PLATFORM linux-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
