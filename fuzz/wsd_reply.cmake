add_fuzz_target(wsd_reply SOURCES ${CMAKE_CURRENT_LIST_DIR}/wsd_reply.cpp LIBS wsd_code)
