# Fails unless the DLL's export table names exactly EXPECTED_EXPORTS and its
# import table names only Windows' own DLLs: the C++ run-time, libgcc and the
# thread library must be inside the image, not beside it.
#     cmake -DOBJDUMP=... -DLIBRARY=... "-DEXPECTED_EXPORTS=a;b" -P check_pe_tables.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/LibraryTables.cmake)
library_table_lines(lines "${OBJDUMP}" -p)

# Export names are listed as "[ ordinal] name" after the name pointer table's
# heading; import names as "DLL Name: name".
set(exports "")
set(imports "")
set(in_names FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^\\[Ordinal/Name Pointer\\] Table")
    set(in_names TRUE)
  elseif(in_names AND line MATCHES "^\t\\[ *[0-9]+\\] (.+)$")
    list(APPEND exports "${CMAKE_MATCH_1}")
  elseif(in_names)
    set(in_names FALSE)
  endif()
  if(line MATCHES "DLL Name: (.+)$")
    list(APPEND imports "${CMAKE_MATCH_1}")
  endif()
endforeach()

expect_exports(exports)

if(NOT imports)
  message(FATAL_ERROR "no import table read from ${LIBRARY}")
endif()
set(system_dlls kernel32.dll msvcrt.dll ntdll.dll user32.dll advapi32.dll ucrtbase.dll)
foreach(dll IN LISTS imports)
  string(TOLOWER "${dll}" name)
  if(NOT name IN_LIST system_dlls AND NOT name MATCHES "^api-ms-win-.*\\.dll$")
    message(FATAL_ERROR "imports ${dll}, which is not a Windows system DLL (imports: ${imports})")
  endif()
endforeach()
message(STATUS "exports: ${exports}\nimports: ${imports}")
