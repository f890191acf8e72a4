add_fuzz_target(panorama_chunks
  SOURCES ${CMAKE_SOURCE_DIR}/fuzz/panorama_chunks.cpp
  LIBS vistacast_viewer)
