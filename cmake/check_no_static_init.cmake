# cmake -DNM=<nm> -DLIBRARY=<file> -P check_no_static_init.cmake
# Fails when the library has a dynamic initialiser: loading it must run no code
# of ours, so every static object is constant-initialised. The C++ run-time
# linked into the library brings one of its own, which sets up its emergency
# pool for exceptions: named after its source file, or on Windows after the
# file's first function, __gnu_cxx::__freeres.
execute_process(COMMAND "${NM}" "${LIBRARY}" OUTPUT_VARIABLE table RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]*_GLOBAL__sub_I[^\n]*" initialisers "${table}")
list(FILTER initialisers EXCLUDE REGEX "_GLOBAL__sub_I_(eh_alloc\\.cc|_ZN9__gnu_cxx9__freeresEv)$")
if(initialisers)
  message(FATAL_ERROR "dynamic initialisers: ${initialisers}")
endif()
