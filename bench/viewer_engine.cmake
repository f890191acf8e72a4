add_bench(viewer_engine SOURCES ${CMAKE_CURRENT_LIST_DIR}/viewer_engine.cpp LIBS vistacast_viewer)
