// A class identifier: two unsigned 32-bit words. The same id may name classes of different
// super-classes, so the host always looks a class up by both.
#pragma once

#include <compare>
#include <cstdint>

#include "hostapi.h"

class HOST_API Class_ID {
public:
    constexpr Class_ID() = default;
    constexpr Class_ID(uint32_t a, uint32_t b) : a(a), b(b) {}

    constexpr uint32_t PartA() const { return a; }
    constexpr uint32_t PartB() const { return b; }
    void SetPartA(uint32_t v) { a = v; }
    void SetPartB(uint32_t v) { b = v; }

    constexpr auto operator<=>(const Class_ID&) const = default;

private:
    uint32_t a = 0xFFFFFFFF;
    uint32_t b = 0xFFFFFFFF;
};
