// The vector form of UyvyToRgb64, built for x86 only: it converts whole steps of four pairs and
// answers how many pairs it did.
#pragma once

#include <cstdint>

#include "bmm_color.h"

int UyvyToRgb64Avx2(BMM_Color_64* pixels, const uint8_t* uyvy, int pairs);
