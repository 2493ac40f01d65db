# cmake -DJAR_TOOL=<jar> -DJAR=<file> "-DENTRIES=<entry;...>" -P check_jar_entries.cmake
# Fails unless the jar holds every entry named.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${JAR_TOOL} --list --file ${JAR} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot list ${JAR}")
endif()
string(REPLACE "\n" ";" listed "${listing}")
foreach(entry IN LISTS ENTRIES)
  if(NOT entry IN_LIST listed)
    message(FATAL_ERROR "${JAR} holds no ${entry}")
  endif()
endforeach()
