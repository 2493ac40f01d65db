# The JNI symbol names computed for class names that need escaping.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/JniMangle.cmake)

set(cases
  "ostrakon.Reckoner|Java_ostrakon_Reckoner_reckonerXmlInterface"
  "Reckoner|Java_Reckoner_reckonerXmlInterface"
  "my_pkg.Calc_2|Java_my_1pkg_Calc_12_reckonerXmlInterface"
  "a.Outer$Inner|Java_a_Outer_00024Inner_reckonerXmlInterface"
  "de.rechner.Größe|Java_de_rechner_Gr_000f6_000dfe_reckonerXmlInterface"
  "x.Ω|Java_x__003a9_reckonerXmlInterface"
  "x.€|Java_x__020ac_reckonerXmlInterface"
  "x.𝔸|Java_x__0d835_0dd38_reckonerXmlInterface"
)
set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" pair "${case}")
  list(GET pair 0 class)
  list(GET pair 1 wanted)
  ostrakon_jni_mangle(got "${class}" reckonerXmlInterface)
  if(NOT got STREQUAL wanted)
    message(SEND_ERROR "${class}: got ${got}, wanted ${wanted}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures} names mangled wrongly")
endif()
