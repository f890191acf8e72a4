# libyuv is the peer of the UYVY conversion, for the benchmark only.
find_library(LIBYUV_LIBRARY yuv REQUIRED)
add_bench(uyvy SOURCES ${CMAKE_CURRENT_LIST_DIR}/uyvy.cpp LIBS imaging_uyvy ${LIBYUV_LIBRARY})
