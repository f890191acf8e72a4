add_fuzz_target(vistacast_container
  SOURCES ${CMAKE_SOURCE_DIR}/fuzz/vistacast_container.cpp
  LIBS vistacast_container)
