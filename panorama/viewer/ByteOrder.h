// Little-endian fields of the file formats, read and written at any alignment.
#pragma once

#include <cstdint>
#include <cstring>

inline uint32_t ReadU32(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

inline void WriteU32(uint8_t* at, uint32_t value)
{
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
    at[2] = uint8_t(value >> 16);
    at[3] = uint8_t(value >> 24);
}

inline int16_t ReadI16(const uint8_t* at)
{
    // Both bytes are joined as unsigned first, so the top bit turns into the sign only in the
    // outer cast: bytes FE FF give 0xFFFE, which reads as -2.
    return int16_t(uint16_t(at[0] | at[1] << 8));
}

inline void WriteI16(uint8_t* at, int16_t value)
{
    at[0] = uint8_t(uint16_t(value));
    at[1] = uint8_t(uint16_t(value) >> 8);
}
