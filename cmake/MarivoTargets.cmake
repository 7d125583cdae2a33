# Sources are collected per folder so that a new unit needs no edit of the build files.
function(marivo_sources out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h
         ${CMAKE_SOURCE_DIR}/${dir}/*.qrc)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# One test program per folder under tests/: every .cpp there plus the shared main.
function(marivo_test_folder folder)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  if(NOT srcs)
    return()
  endif()
  set(name test_${folder})
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE marivo_test_main ${T_LIBS} marivo_warnings)
  target_compile_definitions(${name} PRIVATE
    MARIVO_BINARY_DIR="${CMAKE_BINARY_DIR}")
  marivo_add_suite_tests(${name})
endfunction()

# CTest runs a test program once per suite: every process starts Qt and loads the core
# library, which costs more than most tests. Suites listed in tests/per-case-suites.txt need
# a fresh process for every case and keep one test per case; MARIVO_TESTS_PER_CASE gives
# every case its own test again.
option(MARIVO_TESTS_PER_CASE "One CTest test per test case instead of per suite" OFF)
set(MARIVO_SUITE_TIMEOUT 1500 CACHE STRING "Seconds a whole suite may run under CTest")
set(marivo_suite_script ${CMAKE_CURRENT_LIST_DIR}/MarivoSuiteTests.cmake)
function(marivo_add_suite_tests name)
  set(environment "QT_QPA_PLATFORM=offscreen")
  if(MARIVO_TESTS_PER_CASE)
    gtest_discover_tests(${name} PROPERTIES ENVIRONMENT ${environment} DISCOVERY_TIMEOUT 60)
    return()
  endif()
  set(list_file ${CMAKE_SOURCE_DIR}/tests/per-case-suites.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
  file(STRINGS ${list_file} entries REGEX "^${name}:")
  list(TRANSFORM entries REPLACE "^${name}:([^ #]*).*$" "\\1")
  list(JOIN entries "," entries)
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:${name}> -DPREFIX=${name}
            -DOUT=${ctest_file} "-DPER_CASE=${entries}" -DENVIRONMENT=${environment}
            -DTIMEOUT=${MARIVO_SUITE_TIMEOUT} -DWORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}
            -P ${marivo_suite_script}
    BYPRODUCTS ${ctest_file} VERBATIM)
  # A program that was not built shows as a failing test, not as fewer tests.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS [==[${ctest_file}]==])\n"
    "  include([==[${ctest_file}]==])\n"
    "else()\n"
    "  add_test([==[${name}_NOT_BUILT]==] [==[${name}_NOT_BUILT]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

