# Shared by the cross toolchain files (linux-cross.cmake, mingw.cmake): a
# triplet's compilers and tools, and the target's libraries, headers and
# packages found under /usr/<triplet> alone.
#     ostrakon_cross_tools(<triplet> <compiler suffix> <tool>...)
# sets CMAKE_C_COMPILER to <triplet>-gcc<suffix>, CMAKE_CXX_COMPILER to
# <triplet>-g++<suffix> and CMAKE_<TOOL> to <triplet>-<tool>.
macro(ostrakon_cross_tools triplet suffix)
  # GoogleTest's build enables C as well.
  set(CMAKE_C_COMPILER ${triplet}-gcc${suffix})
  set(CMAKE_CXX_COMPILER ${triplet}-g++${suffix})
  foreach(tool ${ARGN})
    string(TOLOWER ${tool} name)
    set(CMAKE_${tool} ${triplet}-${name})
  endforeach()

  set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
  set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
  set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
endmacro()
