# ostrakon_host_jar(<target> <classes-jar-target> <library-target> <win32-dll>)
# Makes ostrakon.jar: the classes of <classes-jar-target> and the native
# libraries, each under ostrakon/native/<os>-<arch>/ where the host's loader
# looks for them: <library-target> for Linux x86-64 and, when <win32-dll> is
# not empty, that file for 32-bit Windows. <target> gets the jar's path as its
# JAR_FILE property, so add_jar's INCLUDE_JARS takes it, and the entries of
# the libraries as its NATIVE_ENTRIES property.
function(ostrakon_host_jar target classes_target library_target win32_dll)
  get_target_property(classes_jar ${classes_target} JAR_FILE)
  set(jar "${CMAKE_CURRENT_BINARY_DIR}/ostrakon.jar")
  set(stage "${CMAKE_CURRENT_BINARY_DIR}/native-resources")
  set(folder ostrakon/native)
  set(copies "")
  set(entries "")
  set(depends ${classes_jar} ${classes_target})

  if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${library_target}>
                               ${stage}/${folder}/linux-x86_64/libostrakon.so)
    list(APPEND entries ${folder}/linux-x86_64/libostrakon.so)
    list(APPEND depends ${library_target})
  else()
    message(STATUS "ostrakon.jar carries no library built here: the jar's loader knows Linux x86-64 only")
  endif()
  if(win32_dll)
    if(NOT EXISTS "${win32_dll}")
      message(FATAL_ERROR "OSTRAKON_WIN32_DLL names ${win32_dll}, which does not exist; build the Windows DLL first")
    endif()
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy ${win32_dll} ${stage}/${folder}/windows-x86/ostrakon.dll)
    list(APPEND entries ${folder}/windows-x86/ostrakon.dll)
    list(APPEND depends ${win32_dll})
  endif()

  add_custom_command(
    OUTPUT ${jar}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/${folder}
    ${copies}
    COMMAND ${CMAKE_COMMAND} -E copy ${classes_jar} ${jar}
    COMMAND ${Java_JAR_EXECUTABLE} --update --file ${jar} -C ${stage} ${folder}
    DEPENDS ${depends}
    COMMENT "Creating ostrakon.jar with the native libraries"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${jar})
  set_target_properties(${target} PROPERTIES JAR_FILE ${jar} NATIVE_ENTRIES "${entries}")
endfunction()
