add_fuzz_target(script_words SOURCES ${CMAKE_CURRENT_LIST_DIR}/script_words.cpp LIBS host_shell)
