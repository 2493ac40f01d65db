# Fails unless the shared library's dynamic symbol table defines exactly
# EXPECTED_EXPORTS, when NEEDED_ONLY is given it needs no library beyond
# those named there, and when GLIBC_AT_MOST is given no glibc symbol version
# above it. Reports the highest glibc symbol version it needs, the oldest C
# library it loads with.
#     cmake -DREADELF=... -DLIBRARY=... "-DEXPECTED_EXPORTS=a;b" ["-DNEEDED_ONLY=libc.so.6;libm.so.6"]
#           [-DGLIBC_AT_MOST=2.35] -P check_elf_tables.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/LibraryTables.cmake)
library_table_lines(lines "${READELF}" -W --dyn-syms --dynamic)

# Symbols are listed as "num: value size type bind visibility ndx name",
# the visibility followed on 64-bit POWER by the function's local entry
# ("[<localentry>: 8]"); the libraries it needs as "(NEEDED) Shared
# library: [name]".
set(exports "")
set(needed "")
set(glibc_versions "")
foreach(line IN LISTS lines)
  if(line MATCHES "^ *[0-9]+: +[0-9a-f]+ +[0-9]+ +[A-Z_]+ +(GLOBAL|WEAK) +[A-Z]+( +\\[[^]]*\\])? +([A-Z0-9]+) +([^ ]+)")
    set(section "${CMAKE_MATCH_3}")
    set(name "${CMAKE_MATCH_4}")
    if(name MATCHES "@GLIBC_([0-9.]+)")
      list(APPEND glibc_versions "${CMAKE_MATCH_1}")
    endif()
    if(NOT section STREQUAL "UND")
      list(APPEND exports "${name}")
    endif()
  elseif(line MATCHES "\\(NEEDED\\) +Shared library: \\[(.+)\\]")
    list(APPEND needed "${CMAKE_MATCH_1}")
  endif()
endforeach()

expect_exports(exports)

# The C library's own dynamic loader (s390x reaches thread-local storage
# through it) counts as part of the C library.
if(DEFINED NEEDED_ONLY)
  foreach(library IN LISTS needed)
    if(NOT library IN_LIST NEEDED_ONLY AND NOT library MATCHES "^ld(64|-linux[-a-z0-9_]*)\\.so\\.[0-9]+$")
      message(FATAL_ERROR "needs ${library}, beyond ${NEEDED_ONLY} (needs: ${needed})")
    endif()
  endforeach()
endif()

set(highest "")
foreach(version IN LISTS glibc_versions)
  if(NOT highest OR version VERSION_GREATER highest)
    set(highest "${version}")
  endif()
endforeach()
message(STATUS "exports: ${exports}\nneeds: ${needed}\nhighest glibc symbol version: GLIBC_${highest}")
if(DEFINED GLIBC_AT_MOST AND highest VERSION_GREATER GLIBC_AT_MOST)
  message(FATAL_ERROR "needs GLIBC_${highest}, above GLIBC_${GLIBC_AT_MOST}")
endif()
