# Cross-builds the Linux library for AArch64 and runs its tests under qemu-user:
#     cmake -S . -B build-aarch64 -G Ninja --toolchain cmake/linux-aarch64.cmake
set(OSTRAKON_CROSS_PLATFORM linux-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
