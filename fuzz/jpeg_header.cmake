add_fuzz_target(jpeg_header
  SOURCES ${CMAKE_SOURCE_DIR}/fuzz/jpeg_header.cpp
  LIBS vistacast_container)
