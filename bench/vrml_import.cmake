add_bench(vrml_import SOURCES ${CMAKE_CURRENT_LIST_DIR}/vrml_import.cpp LIBS worldreader_code host_app)
if(TARGET bench_vrml_import)
  add_module_resources(bench_vrml_import ${CMAKE_SOURCE_DIR}/vrml/read/worldreader.rc)
endif()
