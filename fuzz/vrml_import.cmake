add_fuzz_target(vrml_import SOURCES ${CMAKE_CURRENT_LIST_DIR}/vrml_import.cpp LIBS worldreader_code host_app host_standin)
add_module_resources(fuzz_vrml_import ${CMAKE_SOURCE_DIR}/vrml/read/worldreader.rc)
