# Cross-builds the Linux library for 64-bit POWER, little-endian, and runs its tests under qemu-user:
#     cmake -S . -B build-ppc64le -G Ninja --toolchain cmake/linux-ppc64le.cmake
set(OSTRAKON_CROSS_PLATFORM linux-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
