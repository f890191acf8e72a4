add_fuzz_target(stars_database SOURCES ${CMAKE_CURRENT_LIST_DIR}/stars_database.cpp LIBS stars_code)
