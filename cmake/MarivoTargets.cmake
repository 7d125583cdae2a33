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
  if(MARIVO_LIFETIME_ONLY)
    marivo_lifetime_sources(srcs ${srcs})
  endif()
  if(NOT srcs)
    return()
  endif()
  set(name test_${folder})
  if(MARIVO_LIFETIME_ONLY)
    # The folder's part of test_lifetime: its objects and what they link come in whole.
    add_library(${name} OBJECT ${srcs})
    set_property(GLOBAL APPEND PROPERTY MARIVO_LIFETIME_PARTS ${name})
    set_target_properties(${name} PROPERTIES MARIVO_FOLDER ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  else()
    add_executable(${name} ${srcs})
  endif()
  marivo_unity(${name} UNDER ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  target_link_libraries(${name} PRIVATE marivo_test_main ${T_LIBS} marivo_warnings)
  target_compile_definitions(${name} PRIVATE
    MARIVO_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(NOT MARIVO_LIFETIME_ONLY)
    marivo_add_suite_tests(${name})
  endif()
endfunction()

# Of a test folder's files, those that declare a suite named Lifetime* (found as the run script
# finds them) and those that declare no test at all: the support and fixtures. Nothing when no
# file declares such a suite.
function(marivo_lifetime_sources out)
  set(kept)
  set(found OFF)
  foreach(source IN LISTS ARGN)
    file(STRINGS ${source} lifetime REGEX "^[ \t]*TEST(_F|_P)?\\([ \t]*Lifetime")
    file(STRINGS ${source} tests
         REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P|INSTANTIATE_[A-Z_]+)\\(")
    if(lifetime)
      set(found ON)
      list(APPEND kept ${source})
    elseif(NOT tests)
      list(APPEND kept ${source})
    endif()
  endforeach()
  if(NOT found)
    set(kept)
  endif()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# The one program of the Lifetime* suites, made of the folders' parts. A support file that
# several folders' programs compile (the shell tests' support) is linked once, from its own
# folder's part where that folder has one.
function(marivo_lifetime_program name)
  get_property(parts GLOBAL PROPERTY MARIVO_LIFETIME_PARTS)
  if(NOT parts)
    message(FATAL_ERROR "No test suite named Lifetime* was found under tests/.")
  endif()
  set(own)
  foreach(part IN LISTS parts)
    get_target_property(folder ${part} MARIVO_FOLDER)
    get_target_property(sources ${part} SOURCES)
    foreach(source IN LISTS sources)
      get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      if(source MATCHES "^${folder}/")
        list(APPEND own ${source})
      endif()
    endforeach()
  endforeach()
  set(taken)
  foreach(part IN LISTS parts)
    get_target_property(folder ${part} MARIVO_FOLDER)
    get_target_property(sources ${part} SOURCES)
    set(kept)
    foreach(source IN LISTS sources)
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      if(NOT path MATCHES "^${folder}/")
        if(path IN_LIST own OR path IN_LIST taken)
          continue()
        endif()
        list(APPEND taken ${path})
      endif()
      list(APPEND kept ${source})
    endforeach()
    set_property(TARGET ${part} PROPERTY SOURCES ${kept})
  endforeach()
  add_executable(${name})
  target_link_libraries(${name} PRIVATE ${parts})
  marivo_add_suite_tests(${name} LISTED_AS ${parts})
endfunction()

# CTest runs a test program once per suite: every process starts Qt and loads the core
# library, which costs more than most tests. Suites listed in tests/per-case-suites.txt need
# a fresh process for every case and keep one test per case; MARIVO_TESTS_PER_CASE gives
# every case its own test again. Suites that a test of their own runs (in another environment)
# are named in the program's property MARIVO_SUITES_RUN_ELSEWHERE and get no test here.
option(MARIVO_TESTS_PER_CASE "One CTest test per test case instead of per suite" OFF)
set(MARIVO_SUITE_TIMEOUT 1500 CACHE STRING "Seconds a whole suite may run under CTest")
set(marivo_suite_script ${CMAKE_CURRENT_LIST_DIR}/MarivoSuiteTests.cmake)
function(marivo_add_suite_tests name)
  cmake_parse_arguments(S "" "" "LISTED_AS" ${ARGN})
  set(environment "QT_QPA_PLATFORM=offscreen")
  if(MARIVO_TESTS_PER_CASE)
    gtest_discover_tests(${name} PROPERTIES ENVIRONMENT ${environment} DISCOVERY_TIMEOUT 60)
    return()
  endif()
  set(list_file ${CMAKE_SOURCE_DIR}/tests/per-case-suites.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
  # A program made of other programs' tests keeps their entries.
  if(NOT S_LISTED_AS)
    set(S_LISTED_AS ${name})
  endif()
  list(JOIN S_LISTED_AS "|" listed)
  file(STRINGS ${list_file} entries REGEX "^(${listed}):")
  list(TRANSFORM entries REPLACE "^(${listed}):([^ #]*).*$" "\\2")
  list(JOIN entries "," entries)
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:${name}> -DPREFIX=${name}
            -DOUT=${ctest_file} "-DPER_CASE=${entries}" -DENVIRONMENT=${environment}
            -DTIMEOUT=${MARIVO_SUITE_TIMEOUT} -DWORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}
            "-DELSEWHERE=$<JOIN:$<TARGET_PROPERTY:${name},MARIVO_SUITES_RUN_ELSEWHERE>,$<COMMA>>"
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

# A unity build compiles several sources of a target as one translation unit, which saves
# most of the time spent in the Qt headers: a machine without a compiler cache builds in about
# a third of the time, so it is the one configuration of the run script, the continuous
# integration and a plain configuration. The sources are packed into groups by
# cmake/UnityGroups.py, so that a new file never shares a unit with one that declares the same
# file-local names; what it cannot see is excluded in cmake/unity-exclusions.txt. A unit hides
# an include that a source forgot but a source before it has: the test sources_compile_alone
# finds those. -DMARIVO_UNITY_BUILD=OFF rebuilds fewer sources after an edit.
option(MARIVO_UNITY_BUILD "Compile the sources of each target in groups (unity build)" ON)
set(MARIVO_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity translation unit")
set(marivo_unity_script ${CMAKE_CURRENT_LIST_DIR}/UnityGroups.py)
set(marivo_unity_exclusions ${CMAKE_CURRENT_LIST_DIR}/unity-exclusions.txt)
set(marivo_unity_header_names ${CMAKE_BINARY_DIR}/unity/header-names.txt)
if(MARIVO_UNITY_BUILD)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  # Made again on every configuration, when the targets are packed.
  file(REMOVE ${marivo_unity_header_names})
endif()
function(marivo_unity target)
  cmake_parse_arguments(U "" "UNDER" "" ${ARGN})
  if(NOT MARIVO_UNITY_BUILD)
    return()
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${marivo_unity_exclusions}
               ${marivo_unity_script})
  file(STRINGS ${marivo_unity_exclusions} excluded REGEX "^[^#]")
  list(TRANSFORM excluded STRIP)
  list(TRANSFORM excluded PREPEND ${CMAKE_SOURCE_DIR}/)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(candidates)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${dir})
    if(U_UNDER AND NOT source MATCHES "^${U_UNDER}/")
      continue()
    endif()
    if(source IN_LIST excluded OR NOT EXISTS ${source})
      continue()
    endif()
    # CMake compiles a source with flags of its own alone anyway.
    get_source_file_property(own ${source} TARGET_DIRECTORY ${target} COMPILE_DEFINITIONS)
    get_source_file_property(options ${source} TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
    if(own OR options)
      continue()
    endif()
    list(APPEND candidates ${source})
  endforeach()
  list(LENGTH candidates count)
  if(count LESS 2)
    return()
  endif()
  string(REPLACE ";" "\n" listing "${candidates}")
  set(list_file ${CMAKE_BINARY_DIR}/unity/${target}.sources)
  file(WRITE ${list_file} "${listing}\n")
  # Packed with every other target's at the end of the configuration (marivo_unity_pack).
  set_property(GLOBAL APPEND PROPERTY MARIVO_UNITY_TARGETS ${target})
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # A class of a header defined with a member of a file-local type warns once its source is
  # no longer the main file of the unit; the type is still used by that source alone.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()

# Packs the sources of every target that marivo_unity was called for, in one run of the
# script (an interpreter's start costs more than packing a target), once all are defined.
function(marivo_unity_pack)
  get_property(targets GLOBAL PROPERTY MARIVO_UNITY_TARGETS)
  if(NOT targets)
    return()
  endif()
  set(list_files)
  foreach(target IN LISTS targets)
    list(APPEND list_files ${CMAKE_BINARY_DIR}/unity/${target}.sources)
  endforeach()
  set(header_folders)
  foreach(folder corelib base navenv app shell chartview routes objectinfo exchange online tools tests
                 bench)
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder})
      list(APPEND header_folders ${CMAKE_SOURCE_DIR}/${folder})
    endif()
  endforeach()
  execute_process(COMMAND ${Python3_EXECUTABLE} ${marivo_unity_script} ${MARIVO_UNITY_BATCH_SIZE}
                          ${marivo_unity_header_names} ${list_files} -- ${header_folders}
                  OUTPUT_VARIABLE groups RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Packing the unity groups failed")
  endif()
  foreach(target IN LISTS targets)
    set(listing_${target})
  endforeach()
  string(REPLACE "\n" ";" groups "${groups}")
  foreach(line IN LISTS groups)
    if(line MATCHES "/unity/([^/\t]+)\\.sources\t([0-9]+)\t(.*)$")
      set(target ${CMAKE_MATCH_1})
      string(APPEND listing_${target} "${CMAKE_MATCH_2}\t${CMAKE_MATCH_3}\n")
      set_source_files_properties(${CMAKE_MATCH_3} TARGET_DIRECTORY ${target}
                                  PROPERTIES UNITY_GROUP ${target}_${CMAKE_MATCH_2})
    endif()
  endforeach()
  # What was packed, per target, for a look when a unit does not compile.
  foreach(target IN LISTS targets)
    file(WRITE ${CMAKE_BINARY_DIR}/unity/${target}.groups "${listing_${target}}")
  endforeach()
endfunction()
if(MARIVO_UNITY_BUILD)
  cmake_language(DEFER CALL marivo_unity_pack)
endif()
