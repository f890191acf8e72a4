add_bench(vistacast_jpeg
  SOURCES ${CMAKE_SOURCE_DIR}/bench/vistacast_jpeg.cpp
  LIBS vistacast_container)
