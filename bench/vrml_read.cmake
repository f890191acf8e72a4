add_bench(vrml_read SOURCES ${CMAKE_CURRENT_LIST_DIR}/vrml_read.cpp LIBS worldreader_testnodes)
