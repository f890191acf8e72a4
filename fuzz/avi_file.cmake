add_fuzz_target(avi_file
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/avi_file.cpp
  LIBS platform)
