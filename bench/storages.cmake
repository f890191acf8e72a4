add_bench(storages SOURCES ${CMAKE_CURRENT_LIST_DIR}/storages.cpp LIBS pixstore_code)
