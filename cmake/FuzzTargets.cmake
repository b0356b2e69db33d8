# add_fuzz_target(<name> SOURCES <src...> [LIBS <lib...>] CORPUS <dir...>
#                 [ROUNDS <n>])
#
# One fuzz target of a reader of outside input: its sources define
# LLVMFuzzerTestOneInput (and may define LLVMFuzzerInitialize). Every target
# is also a CTest test, Fuzz.<name> (label "unit"), that runs its corpus:
#  - ORELANE_FUZZ=ON (clang only): a libFuzzer program, the whole build
#    instrumented for coverage with the address and undefined-behaviour
#    sanitizers. Fuzz with, e.g.,
#      build-fuzz/<folder>/<name> -max_total_time=300 <a copy of a corpus dir>
#    The test runs the corpus once (-runs=0).
#  - otherwise (any compiler): the same sources linked with a plain driver
#    (tests/support/FuzzDriver.cpp) that runs each corpus file and ROUNDS
#    damaged copies of it (default 300), in a few seconds, so every target
#    keeps building and its seeds keep passing in CI.
# Corpus folders are given relative to tests/fixtures.
option(ORELANE_FUZZ "Build the fuzz targets as libFuzzer programs (clang only)" OFF)

if(ORELANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ORELANE_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

function(add_fuzz_target name)
  cmake_parse_arguments(F "" "ROUNDS" "SOURCES;LIBS;CORPUS" ${ARGN})
  if(NOT F_ROUNDS)
    set(F_ROUNDS 300)
  endif()
  set(corpus)
  foreach(dir IN LISTS F_CORPUS)
    list(APPEND corpus ${PROJECT_SOURCE_DIR}/tests/fixtures/${dir})
  endforeach()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_compile_definitions(${name} PRIVATE
    ORELANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ORELANE_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  if(ORELANE_FUZZ)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_test(NAME Fuzz.${name} COMMAND ${name} -runs=0 ${corpus})
  else()
    target_link_libraries(${name} PRIVATE fuzz_driver)
    add_test(NAME Fuzz.${name} COMMAND ${name} -rounds=${F_ROUNDS} ${corpus})
  endif()
  set_tests_properties(Fuzz.${name} PROPERTIES LABELS unit TIMEOUT 120)
endfunction()
