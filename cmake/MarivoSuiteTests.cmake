# Script mode, run after a test program is linked: lists its tests and writes one CTest test
# per suite (one process runs the whole suite), and one per test case for the suites named in
# PER_CASE, which need a fresh process for every case.
#   -DEXE=<test program> -DPREFIX=<test name prefix> -DOUT=<CTest file>
#   -DPER_CASE=<suite,suite> -DENVIRONMENT=<VAR=value> -DTIMEOUT=<seconds per suite>
#   -DWORKING_DIRECTORY=<folder> -DELSEWHERE=<suite,suite>
# The suites in ELSEWHERE get no test here: another test runs them.
execute_process(COMMAND "${EXE}" --gtest_list_tests
                WORKING_DIRECTORY "${WORKING_DIRECTORY}"
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE rc TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${EXE} failed (${rc}):\n${listing}\n${errors}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
set(suite "")
foreach(line IN LISTS lines)
  # Comments name the type or value of typed and parameterised tests.
  string(REGEX REPLACE " *#.*$" "" line "${line}")
  if(line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^ ")
    string(REGEX REPLACE "\\.$" "" suite "${line}")
    if(NOT suite MATCHES "(^|/)DISABLED_")
      list(APPEND suites "${suite}")
      set(cases_${suite})
    endif()
  elseif(NOT suite MATCHES "(^|/)DISABLED_")
    string(STRIP "${line}" name)
    if(NOT name MATCHES "^DISABLED_")
      list(APPEND cases_${suite} "${name}")
    endif()
  endif()
endforeach()

string(REPLACE "," ";" PER_CASE "${PER_CASE}")
string(REPLACE "," ";" ELSEWHERE "${ELSEWHERE}")
set(script "# Generated from ${EXE} --gtest_list_tests\n")
# A case that skips itself shows as skipped; a suite that ran shows its failures or passes.
function(add_one name filter properties)
  string(APPEND script "add_test([==[${PREFIX}:${name}]==] [==[${EXE}]==] "
                       "[==[--gtest_filter=${filter}]==])\n"
                       "set_tests_properties([==[${PREFIX}:${name}]==] PROPERTIES "
                       "WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==] "
                       "ENVIRONMENT [==[${ENVIRONMENT}]==] LABELS [==[${PREFIX}]==] ${properties})\n")
  set(script "${script}" PARENT_SCOPE)
endfunction()
set(count 0)
foreach(suite IN LISTS suites)
  list(FIND ELSEWHERE "${suite}" run_elsewhere)
  if(NOT cases_${suite} OR run_elsewhere GREATER -1)
    continue()
  endif()
  set(whole_suite ON)
  foreach(own IN LISTS PER_CASE)
    if(suite STREQUAL own OR suite MATCHES "/${own}$")
      set(whole_suite OFF)
    endif()
  endforeach()
  if(whole_suite)
    # Larger suites start first, so that the run does not end waiting for one of them.
    list(LENGTH cases_${suite} cost)
    add_one("${suite}" "${suite}.*" "TIMEOUT ${TIMEOUT} COST ${cost}")
    math(EXPR count "${count} + 1")
  else()
    foreach(name IN LISTS cases_${suite})
      add_one("${suite}.${name}" "${suite}.${name}"
              "SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]")
      math(EXPR count "${count} + 1")
    endforeach()
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${EXE} lists no tests:\n${listing}")
endif()
file(WRITE "${OUT}" "${script}")
