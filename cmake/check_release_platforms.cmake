# cmake -DRELEASE=<scripts/release.sh> -DPLATFORMS=<scripts/platforms.sh>
#       ["-DJAR_LIBRARIES=<platform>=<file>;..."] -P check_release_platforms.cmake
# Fails unless the release command's jar carries, beside the native
# platform, the cross builds of the platform list and those this build's jar
# was given, when it was given any.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${RELEASE}" --platforms OUTPUT_VARIABLE listed RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${RELEASE} --platforms failed: ${status}")
endif()
string(STRIP "${listed}" listed)
string(REPLACE "\n" ";" released "${listed}")
list(SORT released)
execute_process(COMMAND bash -c "source \"$1\" && ostrakon_jar_libraries /" _ "${PLATFORMS}"
                OUTPUT_VARIABLE listed_libraries RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PLATFORMS} gives no jar libraries: ${status}")
endif()
string(STRIP "${listed_libraries}" listed_libraries)
foreach(source IN ITEMS listed_libraries JAR_LIBRARIES)
  if(source STREQUAL "JAR_LIBRARIES" AND NOT JAR_LIBRARIES)
    continue()
  endif()
  set(platforms "")
  foreach(pair IN LISTS ${source})
    string(REGEX REPLACE "=.*" "" platform "${pair}")
    list(APPEND platforms "${platform}")
  endforeach()
  list(SORT platforms)
  if(NOT released STREQUAL platforms)
    message(FATAL_ERROR "the release's jar carries ${released}; ${source} names ${platforms}")
  endif()
endforeach()
