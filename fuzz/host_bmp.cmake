add_fuzz_target(host_bmp SOURCES ${CMAKE_CURRENT_LIST_DIR}/host_bmp.cpp LIBS host_bitmap host_standin)
