# ostrakon_pe_exports(<def_lines_var> <names_var> <name>...)
# Turns the library's export list into the lines of a module-definition file
# and the names its export table then holds. A 32-bit JVM looks a native
# method up as "_<name>@<argument bytes>" and as "<name>", so there a JNI
# function (a name beginning "Java_") is exported under both; x86-64 Windows
# has one calling convention and no decorated names. Every other entry uses
# the C calling convention and keeps its name as it is.
function(ostrakon_pe_exports def_var names_var)
  set(lines "")
  set(names "")
  foreach(name IN LISTS ARGN)
    if(name MATCHES "^Java_" AND CMAKE_SIZEOF_VOID_P EQUAL 4)
      # The __stdcall name counts the arguments in bytes: the native
      # method's environment, object and string, three 4-byte arguments,
      # unless OSTRAKON_JNI_ARGUMENT_BYTES_<name> says otherwise.
      set(bytes 12)
      if(DEFINED OSTRAKON_JNI_ARGUMENT_BYTES_${name})
        set(bytes ${OSTRAKON_JNI_ARGUMENT_BYTES_${name}})
      endif()
      set(decorated "${name}@${bytes}")
      list(APPEND lines "${name} = ${decorated}" "_${decorated} = ${decorated}")
      list(APPEND names "${name}" "_${decorated}")
    else()
      list(APPEND lines "${name}")
      list(APPEND names "${name}")
    endif()
  endforeach()
  list(JOIN lines "\n    " def)
  set(${def_var} "${def}" PARENT_SCOPE)
  set(${names_var} "${names}" PARENT_SCOPE)
endfunction()
