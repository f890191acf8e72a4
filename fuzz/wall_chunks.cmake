add_fuzz_target(wall_chunks SOURCES ${CMAKE_CURRENT_LIST_DIR}/wall_chunks.cpp LIBS talvuwall_code host_app)
