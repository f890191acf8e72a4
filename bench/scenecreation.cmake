# Scenes made through plugin-host's script runner with the build's modules.
add_bench(scenecreation SOURCES ${CMAKE_CURRENT_LIST_DIR}/scenecreation.cpp LIBS host_shell host_app)
if(TARGET bench_scenecreation)
  get_property(deliverables GLOBAL PROPERTY ALL_DELIVERABLES)
  add_dependencies(bench_scenecreation ${deliverables})
  target_compile_definitions(bench_scenecreation PRIVATE MODULE_DIR="${CMAKE_BINARY_DIR}/modules")
endif()
