# Cross-builds the Linux s390x library, the big-endian one, and runs its tests
# under qemu-user:
#     cmake -S . -B build-s390x -G Ninja --toolchain cmake/linux-s390x.cmake
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(OSTRAKON_CROSS_TRIPLET s390x-linux-gnu)
set(OSTRAKON_CROSS_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
