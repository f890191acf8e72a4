add_bench(render SOURCES ${CMAKE_CURRENT_LIST_DIR}/render.cpp LIBS host_render host_app)
if(TARGET bench_render)
  target_link_libraries(bench_render PRIVATE host_standin)
  target_compile_definitions(bench_render PRIVATE MODULE_DIR="${CMAKE_BINARY_DIR}/modules"
    BENCH_DATA="${CMAKE_CURRENT_LIST_DIR}/data")
  add_dependencies(bench_render pixstore stairs)
endif()
