add_bench(stairs SOURCES ${CMAKE_CURRENT_LIST_DIR}/stairs.cpp LIBS stairs_code host_app)
