add_fuzz_target(yuv_file SOURCES ${CMAKE_CURRENT_LIST_DIR}/yuv_file.cpp LIBS yuv_code host_teststorage host_standin)
