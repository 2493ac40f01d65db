# Fails when the library has a dynamic initialiser: loading it must run no code
# of ours, so every static object is constant-initialised.
execute_process(COMMAND nm "${LIBRARY}" OUTPUT_VARIABLE table RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]*_GLOBAL__sub_I[^\n]*" initialisers "${table}")
if(initialisers)
  message(FATAL_ERROR "dynamic initialisers: ${initialisers}")
endif()
