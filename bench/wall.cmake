add_bench(wall SOURCES ${CMAKE_CURRENT_LIST_DIR}/wall.cpp LIBS talvuwall_code)
