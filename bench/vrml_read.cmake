# Beside Coin3D reading the same files.
find_package(Coin QUIET)
if(Coin_FOUND)
  add_bench(vrml_read SOURCES ${CMAKE_CURRENT_LIST_DIR}/vrml_read.cpp LIBS worldreader_read host_standin Coin::Coin)
  if(TARGET bench_vrml_read)
    add_module_resources(bench_vrml_read ${CMAKE_SOURCE_DIR}/vrml/read/worldreader.rc)
  endif()
endif()
