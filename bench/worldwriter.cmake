add_bench(worldwriter SOURCES ${CMAKE_CURRENT_LIST_DIR}/worldwriter_names.cpp LIBS worldwriter_code host_app)
