# Each subsystem under src/ is a static library built from every source file in its folder, so
# adding a file needs no edit here. dotveil_add_subsystem(NAME DEPENDS ...) makes dotveil_NAME.
function(dotveil_add_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(dotveil_${name} STATIC ${sources} ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(dotveil_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(dotveil_${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# Tests of one subsystem: every *_test.cpp in tests/NAME, one binary test_NAME.
function(dotveil_add_tests name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPENDS} dotveil_testing GTest::gtest_main)
  gtest_discover_tests(test_${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    # One variable per property: test discovery splits a property value at every ';'.
    PROPERTIES ENVIRONMENT "DOTVEIL_DATA_DIR=${PROJECT_BINARY_DIR}/data"
               ENVIRONMENT_MODIFICATION "DOTVEIL_BIN_DIR=set:${PROJECT_BINARY_DIR}/bin"
    DISCOVERY_TIMEOUT 60)
endfunction()
