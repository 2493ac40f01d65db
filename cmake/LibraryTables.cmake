# What the checks of a shared library's tables share (included by
# check_elf_tables.cmake and check_pe_tables.cmake): the lines a tool prints
# of LIBRARY, and the comparison of the exports read with EXPECTED_EXPORTS.

# Sets lines to what the command, given LIBRARY last, prints, one line an
# element; fails when the command fails.
function(library_table_lines lines)
  execute_process(COMMAND ${ARGN} "${LIBRARY}" OUTPUT_VARIABLE table RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    list(GET ARGN 0 tool)
    message(FATAL_ERROR "${tool} failed on ${LIBRARY}")
  endif()
  string(REGEX MATCHALL "[^\n]+" found "${table}")
  set(${lines} "${found}" PARENT_SCOPE)
endfunction()

# Sorts the list named by exports_name and fails unless it is
# EXPECTED_EXPORTS, in any order.
function(expect_exports exports_name)
  set(sorted ${${exports_name}})
  list(SORT sorted)
  set(wanted ${EXPECTED_EXPORTS})
  list(SORT wanted)
  if(NOT sorted STREQUAL wanted)
    message(FATAL_ERROR "exported: ${sorted}\nexpected: ${wanted}")
  endif()
  set(${exports_name} "${sorted}" PARENT_SCOPE)
endfunction()
