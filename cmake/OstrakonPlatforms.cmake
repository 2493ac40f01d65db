# Reads cmake/platforms.txt, the list of the platforms a library is made
# for (its head says what each column means):
#   OSTRAKON_PLATFORMS                 every platform, in the list's order
#   OSTRAKON_PLATFORM_<platform>_<COLUMN>  a column of a platform's line, in
#       capitals with - as _: STAGE TOOLCHAIN EMULATOR OS_ARCH JVM JVM_RUNS
#       JAR PACKAGES; the comma-separated columns as CMake lists
# and, for a platform named by its os.name part and a CMake processor name,
#   ostrakon_platform_of(<variable> <os> <processor>)
# the platform whose os.arch values hold the processor's name, or
# <os>-<processor> for one the list does not name; and
#   ostrakon_jar_entries(<variable>)
# the jar's entries of the libraries of every platform the jar carries.
set(OSTRAKON_PLATFORM_LIST "${CMAKE_CURRENT_LIST_DIR}/platforms.txt")
set(OSTRAKON_PLATFORM_COLUMNS STAGE TOOLCHAIN EMULATOR OS_ARCH JVM JVM_RUNS JAR PACKAGES)

file(STRINGS "${OSTRAKON_PLATFORM_LIST}" platform_lines REGEX "^[^#]")
set(OSTRAKON_PLATFORMS "")
foreach(line IN LISTS platform_lines)
  string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
  list(LENGTH fields count)
  if(NOT count EQUAL 9)
    message(FATAL_ERROR "${OSTRAKON_PLATFORM_LIST}: not nine columns: ${line}")
  endif()
  list(POP_FRONT fields platform)
  list(APPEND OSTRAKON_PLATFORMS ${platform})
  foreach(column IN LISTS OSTRAKON_PLATFORM_COLUMNS)
    list(POP_FRONT fields value)
    string(REPLACE "," ";" value "${value}")
    set(OSTRAKON_PLATFORM_${platform}_${column} "${value}")
  endforeach()
endforeach()
unset(platform_lines)

function(ostrakon_platform_of variable os processor)
  string(TOLOWER "${processor}" arch)
  foreach(platform IN LISTS OSTRAKON_PLATFORMS)
    if(platform MATCHES "^${os}-" AND arch IN_LIST OSTRAKON_PLATFORM_${platform}_OS_ARCH)
      set(${variable} ${platform} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${variable} ${os}-${arch} PARENT_SCOPE)
endfunction()

function(ostrakon_jar_entries variable)
  set(entries "")
  foreach(platform IN LISTS OSTRAKON_PLATFORMS)
    if(OSTRAKON_PLATFORM_${platform}_JAR STREQUAL "yes")
      if(platform MATCHES "^windows-")
        list(APPEND entries ostrakon/native/${platform}/ostrakon.dll)
      else()
        list(APPEND entries ostrakon/native/${platform}/libostrakon.so)
      endif()
    endif()
  endforeach()
  set(${variable} "${entries}" PARENT_SCOPE)
endfunction()
