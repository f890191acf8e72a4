add_bench(warp SOURCES ${CMAKE_CURRENT_LIST_DIR}/warp_view.cpp LIBS vistacast_warp)
