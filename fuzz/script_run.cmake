# Whole scripts through plugin-host's runner with every module of the build loaded.
add_fuzz_target(script_run SOURCES ${CMAKE_CURRENT_LIST_DIR}/script_run.cpp LIBS host_shell)
get_property(deliverables GLOBAL PROPERTY ALL_DELIVERABLES)
add_dependencies(fuzz_script_run ${deliverables})
target_compile_definitions(fuzz_script_run PRIVATE MODULE_DIR="${CMAKE_BINARY_DIR}/modules")
