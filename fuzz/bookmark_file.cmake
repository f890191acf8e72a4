add_fuzz_target(bookmark_file
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bookmark_file.cpp ${CMAKE_SOURCE_DIR}/vrml/export/bookmarklist.cpp
    ${CMAKE_SOURCE_DIR}/vrml/export/linkimport.cpp
  LIBS platform)
target_include_directories(fuzz_bookmark_file PRIVATE ${CMAKE_SOURCE_DIR}/vrml/export ${CMAKE_SOURCE_DIR}/host/include)
