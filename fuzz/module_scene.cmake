# Scenes with every module of the build loaded, seeded with the demonstration's scene files.
add_fuzz_target(module_scene SOURCES ${CMAKE_CURRENT_LIST_DIR}/module_scene.cpp LIBS host_shell)
get_property(deliverables GLOBAL PROPERTY ALL_DELIVERABLES)
add_dependencies(fuzz_module_scene ${deliverables})
target_compile_definitions(fuzz_module_scene PRIVATE MODULE_DIR="${CMAKE_BINARY_DIR}/modules")
