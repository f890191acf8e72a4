# Benchmarks (Google Benchmark) build with the rest when the library is there; `make bench` runs them.
#
#   add_bench(<name> SOURCES ... [LIBS ...])
find_package(benchmark QUIET)
function(add_bench name)
  if(NOT benchmark_FOUND)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(bench_${name} ${B_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  set_target_properties(bench_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  set_property(GLOBAL APPEND PROPERTY ALL_BENCHES bench_${name})
endfunction()
