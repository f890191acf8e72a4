# Stored panorama parameter blocks and frame lists, with the resource module's separators.
add_fuzz_target(panorama_params SOURCES ${CMAKE_CURRENT_LIST_DIR}/panorama_params.cpp LIBS vistacast_code host_app)
add_dependencies(fuzz_panorama_params vistacastres)
target_compile_definitions(fuzz_panorama_params PRIVATE MODULE_DIR="${CMAKE_BINARY_DIR}/modules")
