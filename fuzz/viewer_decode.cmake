add_fuzz_target(viewer_decode
  SOURCES ${CMAKE_SOURCE_DIR}/fuzz/viewer_decode.cpp
  LIBS vistacast_viewer)
