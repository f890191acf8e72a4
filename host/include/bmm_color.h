// The host's pixel records. Every run between a bitmap and its storage passes as BMM_Color_64:
// 16 bits per channel, 0xFFFF full intensity and full opacity; 8-bit levels sit in the high byte.
#pragma once

#include <cstdint>

struct BMM_Color_64 {
    uint16_t r = 0;
    uint16_t g = 0;
    uint16_t b = 0;
    uint16_t a = 0;
};

struct BMM_Color_48 {
    uint16_t r = 0;
    uint16_t g = 0;
    uint16_t b = 0;
};

inline bool operator==(const BMM_Color_64& x, const BMM_Color_64& y)
{
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

inline bool operator==(const BMM_Color_48& x, const BMM_Color_48& y)
{
    return x.r == y.r && x.g == y.g && x.b == y.b;
}
