# The platform's tests: one program, platform_tests, with a small module of its own to load.
add_library(platform_test_module MODULE ${CMAKE_CURRENT_LIST_DIR}/test_module.cpp)
target_link_libraries(platform_test_module PRIVATE platform)
target_compile_options(platform_test_module PRIVATE -fvisibility=hidden)
add_module_resources(platform_test_module ${CMAKE_CURRENT_LIST_DIR}/fixture/test_module.rc)
set_target_properties(platform_test_module PROPERTIES
  PREFIX ""
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/modules)

add_unit_tests(platform
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/controls_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialogs_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_controls_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/modules_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/path_mapping_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/profiles_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/resource_compiler_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/resources_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/windows_test.cpp
  LIBS platform GTest::gtest_main
  DEPENDS platform_test_module platform_rc)
add_module_resources(platform_tests ${CMAKE_CURRENT_LIST_DIR}/fixture/fixture.rc)
target_compile_definitions(platform_tests PRIVATE
  TEST_MODULE="$<TARGET_FILE:platform_test_module>"
  RESOURCE_COMPILER="$<TARGET_FILE:platform_rc>")
