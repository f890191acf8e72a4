add_fuzz_target(action_text
  SOURCES ${CMAKE_SOURCE_DIR}/fuzz/action_text.cpp
  LIBS vistacast_viewer)
