add_fuzz_target(vrml_read SOURCES ${CMAKE_CURRENT_LIST_DIR}/vrml_read.cpp LIBS worldreader_read host_standin)
add_module_resources(fuzz_vrml_read ${CMAKE_SOURCE_DIR}/vrml/read/worldreader.rc)
