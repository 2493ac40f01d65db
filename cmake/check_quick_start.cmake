# Runs the README's Java quick start as written, in a folder of its own
# (WORK) that holds nothing but ostrakon.jar (JAR) and the program (PROGRAM),
# each where the README's lines name it from the repository's folder
# (JAR_PATH and PROGRAM_PATH, relative):
# the section "## Java quick start" of README must quote the program as a code
# block, its javac line is run with --release 8 added, its java line as it
# stands, and what the program prints must be the section's next code block.
# JAVAC and JAVA are the JDK's tools that the lines' first words name.
file(READ "${README}" readme)
string(REGEX MATCH "\n## Java quick start\n.*" section "${readme}")
if(NOT section)
  message(FATAL_ERROR "README has no section \"## Java quick start\"")
endif()
string(REGEX REPLACE "^(\n## Java quick start\n([^#]|#[^#])*).*" "\\1" section "${section}")

# The program as an indented code block.
file(STRINGS "${PROGRAM}" program_lines)
set(block "")
foreach(line IN LISTS program_lines)
  if(line STREQUAL "")
    string(APPEND block "\n")
  else()
    string(APPEND block "    ${line}\n")
  endif()
endforeach()
string(FIND "${section}" "${block}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the quick start does not quote ${PROGRAM} as it is")
endif()

string(REGEX MATCH "\n    javac [^\n]*" javac_line "${section}")
string(REGEX MATCH "\n    java [^\n]*" java_line "${section}")
if(NOT javac_line OR NOT java_line)
  message(FATAL_ERROR "the quick start has no javac or no java line")
endif()
string(STRIP "${javac_line}" javac_line)
string(STRIP "${java_line}" java_line)
separate_arguments(javac_args UNIX_COMMAND "${javac_line}")
separate_arguments(java_args UNIX_COMMAND "${java_line}")
list(POP_FRONT javac_args)
list(POP_FRONT java_args)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
configure_file("${JAR}" "${WORK}/${JAR_PATH}" COPYONLY)
configure_file("${PROGRAM}" "${WORK}/${PROGRAM_PATH}" COPYONLY)
execute_process(COMMAND "${JAVAC}" --release 8 ${javac_args}
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "${javac_line} (with --release 8): ${rc}\n${out}")
endif()
execute_process(COMMAND "${JAVA}" ${java_args}
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc OUTPUT_VARIABLE printed ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "${java_line}: ${rc}\n${err}")
endif()

# What it prints, indented, is the code block after "It prints:".
string(REGEX REPLACE "\n$" "" printed_text "${printed}")
string(REPLACE "\n" "\n    " printed_block "    ${printed_text}")
string(FIND "${section}" "It prints:\n\n${printed_block}\n\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the quick start does not show what the program prints:\n${printed}")
endif()
message(STATUS "the quick start runs as written:\n${printed}")
