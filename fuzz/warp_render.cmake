add_fuzz_target(warp_render SOURCES ${CMAKE_CURRENT_LIST_DIR}/warp_render.cpp LIBS vistacast_warp)
