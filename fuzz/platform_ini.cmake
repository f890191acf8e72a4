add_fuzz_target(platform_ini
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/platform_ini.cpp
  LIBS platform)
