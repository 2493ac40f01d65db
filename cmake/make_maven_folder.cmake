# cmake -DFOLDER=<folder> -DBASE=<artifactId>-<version> -DJAR=<file> -DSOURCES=<file> -DJAVADOC=<file>
#       -DPOM=<file> -P make_maven_folder.cmake
# Fills a Maven repository's version folder afresh: the jar, its sources and
# Javadoc jars and its pom under the names a repository serves them by, each
# with the checksum files a client may ask for beside it.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
foreach(pair IN ITEMS "${JAR}=.jar" "${SOURCES}=-sources.jar" "${JAVADOC}=-javadoc.jar" "${POM}=.pom")
  string(REGEX REPLACE "=[^=]*$" "" source "${pair}")
  string(REGEX REPLACE "^.*=" "" suffix "${pair}")
  set(artifact "${FOLDER}/${BASE}${suffix}")
  configure_file("${source}" "${artifact}" COPYONLY)
  foreach(algorithm IN ITEMS MD5 SHA1 SHA256 SHA512)
    file(${algorithm} "${artifact}" digest)
    string(TOLOWER "${algorithm}" extension)
    file(WRITE "${artifact}.${extension}" "${digest}")
  endforeach()
endforeach()
