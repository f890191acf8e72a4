# A fuzz target is one LLVMFuzzerTestOneInput per reader. With FUZZ=ON (clang) it is a libFuzzer
# program; otherwise the same function links into a corpus runner that ctest runs over
# fuzz/corpus/<name>/, so every seed replays under the sanitizers.
#
#   add_fuzz_target(<name> SOURCES ... [LIBS ...])
function(add_fuzz_target name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  if(FUZZ)
    add_executable(fuzz_${name} ${F_SOURCES})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(fuzz_${name} ${F_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/corpus_runner.cpp)
  endif()
  target_link_libraries(fuzz_${name} PRIVATE ${F_LIBS})
  set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  if(NOT FUZZ)
    add_test(NAME fuzz_${name}_corpus
             COMMAND fuzz_${name} ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
  endif()
endfunction()
