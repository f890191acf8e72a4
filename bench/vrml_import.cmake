# Beside Coin3D reading the same files, with the peak heap of both.
find_package(Coin QUIET)
if(Coin_FOUND)
  add_bench(vrml_import SOURCES ${CMAKE_CURRENT_LIST_DIR}/vrml_import.cpp ${CMAKE_CURRENT_LIST_DIR}/peakmemory.cpp
    LIBS worldreader_code host_app Coin::Coin)
  if(TARGET bench_vrml_import)
    add_module_resources(bench_vrml_import ${CMAKE_SOURCE_DIR}/vrml/read/worldreader.rc)
  endif()
endif()
