# What the platform's test programs share: a small module of their own to load, the main
# program's fixture resources, and the resource compiler.
add_library(platform_test_module MODULE ${CMAKE_CURRENT_LIST_DIR}/test_module.cpp)
target_link_libraries(platform_test_module PRIVATE platform)
target_compile_options(platform_test_module PRIVATE -fvisibility=hidden)
add_module_resources(platform_test_module ${CMAKE_CURRENT_LIST_DIR}/fixture/test_module.rc)
set_target_properties(platform_test_module PROPERTIES
  PREFIX ""
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/modules)

set(PLATFORM_TESTS_DIR ${CMAKE_CURRENT_LIST_DIR})

# platform_<group>_tests from the group's test sources.
function(add_platform_tests group)
  add_unit_tests(platform_${group}
    SOURCES ${ARGN}
    LIBS platform GTest::gtest_main
    DEPENDS platform_test_module platform_rc)
  add_module_resources(platform_${group}_tests ${PLATFORM_TESTS_DIR}/fixture/fixture.rc)
  target_include_directories(platform_${group}_tests PRIVATE ${PLATFORM_TESTS_DIR})
  target_compile_definitions(platform_${group}_tests PRIVATE
    TEST_MODULE="$<TARGET_FILE:platform_test_module>"
    RESOURCE_COMPILER="$<TARGET_FILE:platform_rc>")
endfunction()

add_test(NAME platform.no-standin-includes
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/nostandinincludes.cmake)
