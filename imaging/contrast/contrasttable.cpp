/*
 * Starts from the identity table and overwrites it with a steeper or flatter curve by the sign of
 * the contrast. The curves are running sums in double, cut to whole numbers only when stored.
 */
#include "contrasttable.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int Entries = 65536;

uint16_t Entry(double value)
{
    return static_cast<uint16_t>(static_cast<int64_t>(value));
}

void Steepen(std::vector<uint16_t>& table, float c)
{
    const int n = static_cast<int>(c * 65535.0f);
    const float rise = std::sqrt(c) / c;
    double b = 0.0;
    for (int i = 0; i < n; ++i) {
        table[i] = Entry(b);
        b += rise;
    }
    const int m = 65535 - n;
    // The divisor is odd, so it is not zero; when it is negative, n lies past m and the loop is
    // skipped.
    double step = 65536.0 / (65535 - 2 * n);
    for (int j = n; j <= m; ++j) {
        if (b > 65535.0) {
            b = 65535.0;
            step = 0.0;
        }
        table[j] = Entry(b);
        b += step;
    }
    std::fill(table.begin() + std::max(m + 1, 0), table.end(), uint16_t{65535});
}

// At c = -0.5 the sum starts at 32767.5 and gains only 1/65536 per entry, so the table holds 32767
// and then 32768.
void Flatten(std::vector<uint16_t>& table, float c)
{
    const double step = (65536.0 + 131070.0 * c) / 65536.0;
    double b = -65535.0 * c;
    for (int i = 0; i < Entries; ++i) {
        table[i] = Entry(b);
        b += step;
    }
}

}  // namespace

std::vector<uint16_t> BuildContrastTable(float contrast)
{
    const float c = std::isnan(contrast) ? 0.0f : std::clamp(contrast, -1.0f, 1.0f);
    std::vector<uint16_t> table(Entries);
    for (int i = 0; i < Entries; ++i) {
        table[i] = static_cast<uint16_t>(i);
    }
    if (c > 0.0f) {
        Steepen(table, c);
    } else if (c < 0.0f) {
        Flatten(table, c);
    }
    return table;
}
