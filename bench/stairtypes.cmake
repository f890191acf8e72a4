add_bench(stairtypes SOURCES ${CMAKE_CURRENT_LIST_DIR}/stairtypes.cpp LIBS stairs_code host_app)
