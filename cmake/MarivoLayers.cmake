# Each program folder is a library of its own that links only the folders it may use (see
# the folder's README). The static library is what the program links; beside it the same
# objects are linked once more as a module that may leave no symbol undefined, against only
# the declared folders: a use of a folder that is not declared then fails the build in
# every configuration, where the program's final link would have hidden it.
# tools/layers/importgraph.py checks the includes themselves (the layering test).
function(marivo_layer name)
  cmake_parse_arguments(L "" "" "USES;EXCLUDE" ${ARGN})
  marivo_sources(sources ${name})
  foreach(pattern IN LISTS L_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  add_library(${name} STATIC ${sources})
  marivo_unity(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_USES} PRIVATE marivo_warnings)

  add_library(${name}_layer_check SHARED $<TARGET_OBJECTS:${name}>)
  set_target_properties(${name}_layer_check PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF
                        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layer-checks)
  target_link_libraries(${name}_layer_check PRIVATE ${L_USES})
  target_link_options(${name}_layer_check PRIVATE -Wl,--no-undefined)
endfunction()
