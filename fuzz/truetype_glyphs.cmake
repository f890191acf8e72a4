add_fuzz_target(truetype_glyphs SOURCES ${CMAKE_CURRENT_LIST_DIR}/truetype_glyphs.cpp LIBS truetype_code)
target_include_directories(fuzz_truetype_glyphs PRIVATE ${CMAKE_SOURCE_DIR}/platform/src)
