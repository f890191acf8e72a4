add_fuzz_target(host_scene SOURCES ${CMAKE_CURRENT_LIST_DIR}/host_scene.cpp
  ${CMAKE_SOURCE_DIR}/host/core/tests/testobjects.cpp LIBS host_app)
target_include_directories(fuzz_host_scene PRIVATE ${CMAKE_SOURCE_DIR}/host/core/tests)
