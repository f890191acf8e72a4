add_bench(uyvy SOURCES ${CMAKE_CURRENT_LIST_DIR}/uyvy.cpp LIBS imaging_uyvy)
