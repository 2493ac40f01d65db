# Cross-builds the Linux library for s390x, the big-endian one, and runs its
# tests under qemu-user:
#     cmake -S . -B build-s390x -G Ninja --toolchain cmake/linux-s390x.cmake
set(OSTRAKON_CROSS_PLATFORM linux-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
