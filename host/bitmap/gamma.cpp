/*
 * Keeps a display table and a file-output table of 256 bytes in step with their gammas.
 */
#include "gamma.h"

#include <cmath>

GammaMgr gammaMgr;

namespace {

void BuildTable(BYTE* table, float gamma)
{
    // Gamma 2 lifts 128 to 181, as 255 * sqrt(128 / 255) is 180.7. Zero or less gives the
    // identity.
    const double exponent = gamma > 0.0f ? 1.0 / gamma : 1.0;
    for (int v = 0; v < 256; ++v) {
        table[v] = static_cast<BYTE>(std::lround(255.0 * std::pow(v / 255.0, exponent)));
    }
}

}  // namespace

GammaMgr::GammaMgr()
{
    BuildTable(dispTable, dispGamma);
    BuildTable(outTable, fileOutGamma);
}

void GammaMgr::SetDisplayGamma(float gamma)
{
    dispGamma = gamma;
    BuildTable(dispTable, gamma);
}

void GammaMgr::SetFileOutGamma(float gamma)
{
    fileOutGamma = gamma;
    BuildTable(outTable, gamma);
}
