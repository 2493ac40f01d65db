# ostrakon_deb_package(<target> <host-jar-target>)
# Makes the calculator's Debian package: jpackage puts the jar of
# <host-jar-target> with its native libraries and a runtime image of the JDK's
# modules it needs behind the launcher bin/ostrakon (the command line, and the
# window with --gui); java/package/make-deb.sh lays that out in /opt/ostrakon
# with the files a Debian user looks for and builds the package. The package
# lands in <binary-dir>/package/; <target> gets its path as the DEB_FILE property.
function(ostrakon_deb_package target jar_target)
  get_filename_component(javac_real "${Java_JAVAC_EXECUTABLE}" REALPATH)
  get_filename_component(jdk_bin "${javac_real}" DIRECTORY)
  find_program(JPACKAGE_EXECUTABLE jpackage HINTS "${jdk_bin}" NO_DEFAULT_PATH)
  find_program(DPKG_SHLIBDEPS_EXECUTABLE dpkg-shlibdeps)
  find_program(HELP2MAN_EXECUTABLE help2man)
  if(NOT JPACKAGE_EXECUTABLE OR NOT DPKG_SHLIBDEPS_EXECUTABLE OR NOT HELP2MAN_EXECUTABLE)
    message(FATAL_ERROR "The Debian package needs jpackage (the JDK's, beside ${javac_real}), dpkg-shlibdeps "
                        "and help2man: install the Debian packages dpkg-dev and help2man, or configure with "
                        "-DOSTRAKON_PACKAGE=OFF")
  endif()

  get_target_property(jar ${jar_target} JAR_FILE)
  set(work "${CMAKE_CURRENT_BINARY_DIR}/package-work")
  set(deb "${CMAKE_CURRENT_BINARY_DIR}/package/ostrakon_${PROJECT_VERSION}-1_amd64.deb")
  set(resources "${CMAKE_CURRENT_SOURCE_DIR}/package")
  # The icon theme's usual sizes, drawn by the program itself.
  set(icon_commands "")
  foreach(size 16 22 24 32 48 64 128 256)
    list(APPEND icon_commands COMMAND ${Java_JAVA_EXECUTABLE} -Djava.awt.headless=true -cp ${jar} ostrakon.gui.AppIcon
         ${work}/icons/${size}.png ${size})
  endforeach()
  file(GLOB package_sources CONFIGURE_DEPENDS ${resources}/*)
  add_custom_command(
    OUTPUT ${deb}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${work} ${CMAKE_CURRENT_BINARY_DIR}/package
    COMMAND ${CMAKE_COMMAND} -E make_directory ${work}/input ${work}/icons
    COMMAND ${CMAKE_COMMAND} -E copy ${jar} ${work}/input/ostrakon.jar
    ${icon_commands}
    # The runtime without what a program does not use: the JDK's commands,
    # manual pages and headers, the debugging attributes of the classes and,
    # where objcopy is found, the native libraries' debugging sections
    # (--strip-debug does both on Linux); make-deb.sh strips the symbols left.
    COMMAND ${JPACKAGE_EXECUTABLE} --type app-image --dest ${work}/image
            --name ostrakon --app-version ${PROJECT_VERSION}
            --vendor Ostrakon --copyright "The Ostrakon authors"
            --input ${work}/input --main-jar ostrakon.jar --main-class ostrakon.cli.ReckonerCli
            --add-modules java.desktop
            --jlink-options "--strip-debug --no-man-pages --no-header-files --strip-native-commands"
    COMMAND ${resources}/make-deb.sh ${work}/image/ostrakon ${work}/icons ${work}/deb ${deb} ${PROJECT_VERSION}
    DEPENDS ${jar} ${jar_target} ${package_sources}
    COMMENT "Making the Debian package of the calculator"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${deb})
  set_target_properties(${target} PROPERTIES DEB_FILE ${deb})
endfunction()
