# Finds the installed JDK's jni.h (JNI_HEADERS_DIR) and, for the host
# platform, the directory of its jni_md.h (JNI_MD_HEADERS_DIR), starting from
# JAVA_HOME or from the javac on the path.
find_program(OSTRAKON_JAVAC javac HINTS ENV JAVA_HOME PATH_SUFFIXES bin)
set(jdk_hints "$ENV{JAVA_HOME}")
if(OSTRAKON_JAVAC)
  file(REAL_PATH "${OSTRAKON_JAVAC}" javac_real)
  get_filename_component(javac_bin "${javac_real}" DIRECTORY)
  get_filename_component(jdk_home "${javac_bin}" DIRECTORY)
  list(APPEND jdk_hints "${jdk_home}")
endif()
list(APPEND jdk_hints /usr/lib/jvm/java-17-openjdk-amd64 /usr/lib/jvm/default-java)
find_path(JNI_HEADERS_DIR jni.h HINTS ${jdk_hints} PATH_SUFFIXES include NO_CMAKE_FIND_ROOT_PATH)
find_path(JNI_MD_HEADERS_DIR jni_md.h HINTS ${jdk_hints} PATH_SUFFIXES include/linux NO_CMAKE_FIND_ROOT_PATH)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(JniHeaders REQUIRED_VARS JNI_HEADERS_DIR JNI_MD_HEADERS_DIR)
