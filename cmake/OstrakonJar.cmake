# ostrakon_host_jar(<target> <classes-jar-target> <manifest> <library-target>
#                   <platform> <library-file> [<platform>=<file>...])
# Makes ostrakon.jar: the classes of <classes-jar-target>, the attributes of
# the <manifest> file added to its manifest, and the native libraries, each
# under ostrakon/native/<platform>/ where the host's loader looks for it:
# <library-file>, which <library-target> makes, for this build's <platform>,
# and each further file given for its platform (the cross builds'
# libraries). Beside them, ostrakon/native/platforms.txt: each platform of
# the list of platforms and the os.arch values a JVM of it reports, from
# which the loader tells its JVM's folder. <target> gets the jar's path as
# its JAR_FILE property, so add_jar's INCLUDE_JARS takes it, and the entries
# of the libraries as its NATIVE_ENTRIES property.
function(ostrakon_host_jar target classes_target manifest library_target platform library_file)
  get_target_property(classes_jar ${classes_target} JAR_FILE)
  set(jar "${CMAKE_CURRENT_BINARY_DIR}/ostrakon.jar")
  set(stage "${CMAKE_CURRENT_BINARY_DIR}/native-resources")
  set(folder ostrakon/native)
  set(copies "")
  set(entries "")
  set(depends ${classes_jar} ${classes_target} ${manifest} ${library_target} ${library_file})

  set(platform_lines "")
  foreach(listed IN LISTS OSTRAKON_PLATFORMS)
    list(JOIN OSTRAKON_PLATFORM_${listed}_OS_ARCH " " values)
    string(APPEND platform_lines "${listed} ${values}\n")
  endforeach()
  set(platform_file "${CMAKE_CURRENT_BINARY_DIR}/platforms.txt")
  file(CONFIGURE OUTPUT "${platform_file}" CONTENT "${platform_lines}" @ONLY)
  list(APPEND depends "${platform_file}")

  foreach(pair IN ITEMS "${platform}=${library_file}" ${ARGN})
    if(NOT pair MATCHES "^([a-z0-9_]+-[a-z0-9_]+)=(.+)$")
      message(FATAL_ERROR "OSTRAKON_JAR_LIBRARIES: ${pair} is not <os>-<arch>=<file>")
    endif()
    set(file "${CMAKE_MATCH_2}")
    if(NOT CMAKE_MATCH_1 IN_LIST OSTRAKON_PLATFORMS)
      message(FATAL_ERROR "OSTRAKON_JAR_LIBRARIES: ${CMAKE_MATCH_1} is not in ${OSTRAKON_PLATFORM_LIST}")
    endif()
    get_filename_component(name "${file}" NAME)
    set(entry "${folder}/${CMAKE_MATCH_1}/${name}")
    if(entry IN_LIST entries)
      message(FATAL_ERROR "OSTRAKON_JAR_LIBRARIES: a second library for ${CMAKE_MATCH_1}")
    endif()
    if(NOT pair STREQUAL "${platform}=${library_file}")
      if(NOT EXISTS "${file}")
        message(FATAL_ERROR "OSTRAKON_JAR_LIBRARIES names ${file}, which does not exist; build it first")
      endif()
      list(APPEND depends "${file}")
    endif()
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy "${file}" "${stage}/${entry}")
    list(APPEND entries "${entry}")
  endforeach()

  add_custom_command(
    OUTPUT ${jar}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/${folder}
    COMMAND ${CMAKE_COMMAND} -E copy ${platform_file} ${stage}/${folder}/platforms.txt
    ${copies}
    COMMAND ${CMAKE_COMMAND} -E copy ${classes_jar} ${jar}
    COMMAND ${Java_JAR_EXECUTABLE} --update --file ${jar} --manifest ${manifest} -C ${stage} ${folder}
    DEPENDS ${depends}
    COMMENT "Creating ostrakon.jar with the native libraries"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${jar})
  set_target_properties(${target} PROPERTIES JAR_FILE ${jar} NATIVE_ENTRIES "${entries}")
endfunction()
