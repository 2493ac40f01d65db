# Cross-builds the Linux library for 64-bit RISC-V and runs its tests under qemu-user:
#     cmake -S . -B build-riscv64 -G Ninja --toolchain cmake/linux-riscv64.cmake
set(OSTRAKON_CROSS_PLATFORM linux-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
