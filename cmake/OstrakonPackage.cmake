# ostrakon_deb_package(<target> <host-jar-target>)
# Makes the desktop calculator's Debian package with the JDK's jpackage:
# the jar of <host-jar-target> with its native libraries and a runtime image
# of the JDK's modules it needs, the launchers bin/ostrakon-calculator (the
# window) and bin/ostrakon (the command line), a menu entry with the icon
# that the program draws. The package lands in <binary-dir>/package/;
# <target> gets its path as the DEB_FILE property.
function(ostrakon_deb_package target jar_target)
  get_filename_component(javac_real "${Java_JAVAC_EXECUTABLE}" REALPATH)
  get_filename_component(jdk_bin "${javac_real}" DIRECTORY)
  find_program(JPACKAGE_EXECUTABLE jpackage HINTS "${jdk_bin}" NO_DEFAULT_PATH)
  find_program(FAKEROOT_EXECUTABLE fakeroot)
  find_program(DPKG_SHLIBDEPS_EXECUTABLE dpkg-shlibdeps)
  if(NOT JPACKAGE_EXECUTABLE OR NOT FAKEROOT_EXECUTABLE OR NOT DPKG_SHLIBDEPS_EXECUTABLE)
    message(FATAL_ERROR "The Debian package needs jpackage (the JDK's, beside ${javac_real}), fakeroot and "
                        "dpkg-shlibdeps: install the Debian packages fakeroot and dpkg-dev, or configure with "
                        "-DOSTRAKON_PACKAGE=OFF")
  endif()

  get_target_property(jar ${jar_target} JAR_FILE)
  set(work "${CMAKE_CURRENT_BINARY_DIR}/package-work")
  set(dest "${CMAKE_CURRENT_BINARY_DIR}/package")
  set(deb "${dest}/ostrakon_${PROJECT_VERSION}-1_amd64.deb")
  set(resources "${CMAKE_CURRENT_SOURCE_DIR}/package")
  add_custom_command(
    OUTPUT ${deb}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${work} ${dest}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${work}/input ${work}/resources ${dest}
    COMMAND ${CMAKE_COMMAND} -E copy ${jar} ${work}/input/ostrakon.jar
    COMMAND ${CMAKE_COMMAND} -E copy ${resources}/ostrakon-calculator.desktop ${work}/resources/
    COMMAND ${Java_JAVA_EXECUTABLE} -Djava.awt.headless=true -cp ${jar} ostrakon.gui.AppIcon
            ${work}/resources/ostrakon-calculator.png 128
    COMMAND ${JPACKAGE_EXECUTABLE} --type deb --dest ${dest}
            --name ostrakon-calculator --linux-package-name ostrakon --app-version ${PROJECT_VERSION}
            --description "Desktop calculator on the Ostrakon native library"
            --vendor Ostrakon --copyright "The Ostrakon authors" --license-file ${PROJECT_SOURCE_DIR}/LICENSE
            --input ${work}/input --main-jar ostrakon.jar --main-class ostrakon.gui.ReckonerGui
            --add-launcher ostrakon=${resources}/ostrakon.properties
            --add-modules java.desktop
            --resource-dir ${work}/resources --icon ${work}/resources/ostrakon-calculator.png
            --linux-shortcut --linux-menu-group "Utility;Calculator;" --linux-app-category utils
    DEPENDS ${jar} ${jar_target} ${resources}/ostrakon-calculator.desktop ${resources}/ostrakon.properties
            ${PROJECT_SOURCE_DIR}/LICENSE
    COMMENT "Making the Debian package of the desktop calculator with jpackage"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${deb})
  set_target_properties(${target} PROPERTIES DEB_FILE ${deb})
endfunction()
