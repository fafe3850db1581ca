# SPDX-License-Identifier: MIT
# The unit tests of a Windows build: GoogleTest built from Debian's source package with the cross
# compiler, and test executables that Wine runs inside a network namespace of their own
# (tests/wine/run_wine_unit_tests.py), never at build time.
set(VORLISK_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources (package googletest)")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${VORLISK_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Test sources that use POSIX headers or calls (directly or through a test fixture header) stay
# Linux-only; their checks of the POSIX side run in the Linux build.
set(VORLISK_POSIX_ONLY_PATTERN
    "(#include <(sys/|netinet/|arpa/|linux/|net/|unistd\\.h|poll\\.h|ifaddrs\\.h|iconv\\.h|fcntl\\.h|netdb\\.h|signal\\.h)|::setenv|::unsetenv|::open_memstream|::fmemopen)")

function(vorlisk_is_portable_test_source file result)
  file(STRINGS ${file} posix_only REGEX "${VORLISK_POSIX_ONLY_PATTERN}")
  if(posix_only)
    set(${result} FALSE PARENT_SCOPE)
    return()
  endif()
  file(STRINGS ${file} fixtures REGEX "#include \"[^\"]*/tests/[^\"]*\"")
  foreach(line IN LISTS fixtures)
    string(REGEX REPLACE ".*#include \"([^\"]*)\".*" "\\1" fixture "${line}")
    vorlisk_is_portable_test_source(${CMAKE_SOURCE_DIR}/${fixture} portable)
    if(NOT portable)
      set(${result} FALSE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} TRUE PARENT_SCOPE)
endfunction()

# vorlisk_add_windows_gtest(name sources... LIBS libs...): the portable sources of a test group.
function(vorlisk_add_windows_gtest name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  set(sources)
  foreach(source IN LISTS ARG_UNPARSED_ARGUMENTS)
    vorlisk_is_portable_test_source(${CMAKE_CURRENT_SOURCE_DIR}/${source} portable)
    if(portable)
      list(APPEND sources ${source})
    endif()
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main vorlisk_warnings)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set_property(GLOBAL APPEND PROPERTY VORLISK_WINDOWS_TESTS ${name})
endfunction()

# Writes tests/windows-tests.txt: one test executable a line, for the Wine runner.
function(vorlisk_write_windows_test_list)
  get_property(tests GLOBAL PROPERTY VORLISK_WINDOWS_TESTS)
  set(lines)
  foreach(test IN LISTS tests)
    string(APPEND lines "$<TARGET_FILE_NAME:${test}>\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/tests/windows-tests.txt CONTENT "${lines}")
endfunction()
