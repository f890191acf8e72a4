add_fuzz_target(wall_script SOURCES ${CMAKE_CURRENT_LIST_DIR}/wall_script.cpp LIBS talvuwall_code)
