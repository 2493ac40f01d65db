# A JDK 25 beside the JDK the build uses, where one is installed: the Java
# tests and benchmarks run on it as well.
set(default_jdk25 "")
if(EXISTS /usr/lib/jvm/temurin-25-jdk-amd64/bin/java)
  set(default_jdk25 /usr/lib/jvm/temurin-25-jdk-amd64)
endif()
set(OSTRAKON_JDK25_HOME "${default_jdk25}" CACHE PATH
    "A JDK 25 to run the Java tests and benchmarks on as well; empty for none")
