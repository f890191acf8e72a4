add_bench(spiralstair SOURCES ${CMAKE_CURRENT_LIST_DIR}/spiralstair.cpp LIBS stairs_code host_core host_geometry host_mesh host_utility)
