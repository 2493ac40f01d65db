# ostrakon_add_test(NAME SOURCES src... [LIBS lib...])
# A GoogleTest program run as one CTest test, under CMAKE_CROSSCOMPILING_EMULATOR
# in a cross build.
if(CMAKE_CROSSCOMPILING)
  # The host's GoogleTest libraries are of no use to another target: GoogleTest
  # is built here from the sources Debian's googletest package installs.
  set(OSTRAKON_GOOGLETEST_SOURCE /usr/src/googletest/googletest CACHE PATH "GoogleTest's sources")
  if(NOT TARGET GTest::gtest_main)
    set(INSTALL_GTEST OFF)
    # Its own targets include GTest::gtest_main.
    add_subdirectory(${OSTRAKON_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      # GCC 12's false alarm in std::string at -O3; see ostrakon_add_test.
      target_compile_options(gtest PRIVATE -Wno-restrict)
    endif()
  endif()
else()
  find_package(GTest REQUIRED)
endif()

function(ostrakon_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main ostrakon_options)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 at -O3 sees overlapping copies that cannot happen in the inline
    # code of std::string's operator+.
    target_compile_options(${name} PRIVATE -Wno-restrict)
  endif()
  add_test(NAME ${name} COMMAND ${name})
endfunction()

# ostrakon_add_benchmark(NAME SOURCES src... [LIBS lib...])
# A Google Benchmark program; built with OSTRAKON_BENCH, never run as a test.
function(ostrakon_add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark ostrakon_options)
endfunction()

# ostrakon_add_fuzzer(NAME SOURCES src... [LIBS lib...] CORPUS dir [DICT file] [SMOKE_RUNS n])
# A target that defines LLVMFuzzerTestOneInput. With OSTRAKON_FUZZ (clang) it is
# a libFuzzer binary and CTest gives it a bounded smoke run from the corpus,
# with the dictionary of tokens; with any compiler a replay driver runs every
# corpus file through it. Each libFuzzer binary is listed, with its corpus and
# dictionary, in fuzz-targets/NAME of the build folder, where scripts/fuzz.sh
# finds it.
function(ostrakon_add_fuzzer name)
  cmake_parse_arguments(F "" "CORPUS;DICT;SMOKE_RUNS" "SOURCES;LIBS" ${ARGN})
  if(NOT F_SMOKE_RUNS)
    set(F_SMOKE_RUNS 20000)
  endif()
  add_executable(${name}_replay ${F_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
  target_link_libraries(${name}_replay PRIVATE ${F_LIBS} ostrakon_options)
  add_test(NAME ${name}_replay COMMAND ${name}_replay ${F_CORPUS})
  if(OSTRAKON_FUZZ)
    add_executable(${name} ${F_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${F_LIBS} ostrakon_options)
    set(dict_option)
    if(F_DICT)
      set(dict_option -dict=${F_DICT})
    endif()
    set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
    add_test(NAME ${name}_smoke
             COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                     $<TARGET_FILE:${name}> -runs=${F_SMOKE_RUNS} -seed=1 -max_len=4096 ${dict_option}
                     ${work} ${F_CORPUS})
    file(MAKE_DIRECTORY ${work})
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz-targets/${name}
         CONTENT "binary=$<TARGET_FILE:${name}>\ncorpus=${F_CORPUS}\ndict=${F_DICT}\n")
  endif()
endfunction()
