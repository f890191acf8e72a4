add_fuzz_target(panorama_load
  SOURCES ${CMAKE_SOURCE_DIR}/fuzz/panorama_load.cpp
  LIBS vistacast_viewer)
