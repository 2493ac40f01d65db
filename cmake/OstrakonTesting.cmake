# ostrakon_add_test(NAME SOURCES src... [LIBS lib...])
# A GoogleTest program run as one CTest test.
find_package(GTest REQUIRED)

function(ostrakon_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main ostrakon_options)
  add_test(NAME ${name} COMMAND ${name})
endfunction()
