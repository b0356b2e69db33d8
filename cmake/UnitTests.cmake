# add_unit_test(<name> SOURCES <src...> [LIBS <lib...>] [DISPLAY] [POINTER]
#               [REAL_TIME] [PULSE] [NO_LEAK_CHECK] [TIMEOUT <seconds>])
#
# Builds one GoogleTest executable and registers each of its test cases with
# CTest (listed when the tests run, so building never starts a test binary).
#  DISPLAY  the tests need an X display: they run against the shared Xvfb
#           server of the "xvfb" fixture and get the label "display"
#           (the others get "unit").
# Test sources see ORELANE_SOURCE_DIR and ORELANE_FIXTURES (tests/fixtures)
# as string macros.
#  POINTER  the tests move the pointer or the keyboard focus: they run one
#           at a time, on a server of their own (fixture "xvfb_pointer").
#  REAL_TIME  the tests measure what happens against the clock (sound and
#           picture in step): they run alone, never beside other tests.
#  PULSE    the tests play through ALSA "default": they run against the
#           private sound server of the "pulse" fixture, whose socket's path
#           is in the file ORELANE_PULSE_SOCKET_FILE. With DISPLAY, both
#           servers (fixture "xvfb_pulse").
#  NO_LEAK_CHECK  the sanitizer build runs these tests without the leak check
#           (for a binary whose exit the leak checker's own thread tracer
#           crashes on, with no leak reported).
find_package(GTest REQUIRED)
include(GoogleTest)

function(add_unit_test name)
  cmake_parse_arguments(T "DISPLAY;POINTER;REAL_TIME;PULSE;NO_LEAK_CHECK" "TIMEOUT" "SOURCES;LIBS"
                        ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  # Where the sources and the committed fixtures are, for tests that read
  # files.
  target_compile_definitions(${name} PRIVATE
    ORELANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ORELANE_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  if(T_POINTER)
    target_link_libraries(${name} PRIVATE test_pointer_main)
    set(label display)
  elseif(T_DISPLAY)
    target_link_libraries(${name} PRIVATE test_display_main)
    set(label display)
  else()
    target_link_libraries(${name} PRIVATE test_main)
    set(label unit)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  # gtest_discover_tests flattens list-valued properties: keep each to one
  # value (one label; settings are compiled in rather than set through
  # ENVIRONMENT).
  set(props LABELS ${label} TIMEOUT ${T_TIMEOUT})
  # One fixture name each: a test on both servers requires the fixture
  # that both servers' start and stop tests set up.
  if(T_POINTER)
    list(APPEND props FIXTURES_REQUIRED xvfb_pointer RESOURCE_LOCK xvfb_pointer)
  elseif(T_DISPLAY AND T_PULSE)
    list(APPEND props FIXTURES_REQUIRED xvfb_pulse)
  elseif(T_DISPLAY)
    list(APPEND props FIXTURES_REQUIRED xvfb)
  elseif(T_PULSE)
    list(APPEND props FIXTURES_REQUIRED pulse)
  endif()
  if(T_REAL_TIME)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  if(T_PULSE)
    target_compile_definitions(${name} PRIVATE
      ORELANE_PULSE_SOCKET_FILE="${ORELANE_PULSE_DIR}/socket")
  endif()
  if(T_NO_LEAK_CHECK)
    list(APPEND props ENVIRONMENT ASAN_OPTIONS=detect_leaks=0)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ${props})
endfunction()
