# Cross-builds the Linux AArch64 library and runs its tests under qemu-user:
#     cmake -S . -B build-aarch64 -G Ninja --toolchain cmake/linux-aarch64.cmake
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(OSTRAKON_CROSS_TRIPLET aarch64-linux-gnu)
set(OSTRAKON_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
