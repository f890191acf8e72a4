# A deliverable is one loadable module, build/modules/<name>.so. Its code is an object library
# <name>_code, so that its test program links the same objects (resources and exports included)
# without meeting another module's statics.
#
#   add_deliverable(<name> SOURCES ... [RESOURCES <file.rc>] [LIBS ...])
function(add_deliverable name)
  cmake_parse_arguments(D "" "RESOURCES" "SOURCES;LIBS" ${ARGN})
  add_library(${name}_code OBJECT ${D_SOURCES})
  target_compile_options(${name}_code PRIVATE -fvisibility=hidden -fvisibility-inlines-hidden)
  target_include_directories(${name}_code PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name}_code PUBLIC ${D_LIBS} platform)
  if(D_RESOURCES)
    add_module_resources(${name}_code ${D_RESOURCES})
  endif()

  add_library(${name} MODULE)
  target_link_libraries(${name} PRIVATE ${name}_code)
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/modules)
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
  set_property(GLOBAL APPEND PROPERTY ALL_DELIVERABLES ${name})
endfunction()

# One test program per deliverable (or per library), named <name>_tests, run by ctest.
# MODULE_DIR tells the tests where the real modules are, for the loader tests.
#
#   add_unit_tests(<name> SOURCES ... [LIBS ...] [DEPENDS <targets>])
function(add_unit_tests name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_executable(${name}_tests ${T_SOURCES})
  target_link_libraries(${name}_tests PRIVATE ${T_LIBS} GTest::gtest GTest::gmock Threads::Threads)
  target_compile_definitions(${name}_tests PRIVATE
    MODULE_DIR="${CMAKE_BINARY_DIR}/modules"
    TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(T_DEPENDS)
    add_dependencies(${name}_tests ${T_DEPENDS})
  endif()
  set(lsan LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp)
  gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT ${lsan})
  # The whole program in three shuffled orders (seeds 1, 2, 3), so no test leans on another's
  # leftovers; ctest alone runs each test in a process of its own.
  add_test(NAME ${name}.shuffled
    COMMAND ${name}_tests --gtest_shuffle --gtest_random_seed=1 --gtest_repeat=3 --gtest_brief=1
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # Temporary files of its own, apart from the same tests running alone beside it.
  set(scratch ${CMAKE_BINARY_DIR}/tests/shuffled-tmp/${name})
  file(MAKE_DIRECTORY ${scratch})
  set_tests_properties(${name}.shuffled PROPERTIES ENVIRONMENT "TMPDIR=${scratch};TEST_TMPDIR=${scratch}/;${lsan}")
endfunction()
