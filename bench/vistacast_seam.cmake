add_bench(vistacast_seam SOURCES ${CMAKE_CURRENT_LIST_DIR}/vistacast_seam.cpp LIBS vistacast_code host_app)
