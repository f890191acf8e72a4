/*
 * Reads x, y or z by index 0 to 2; others give 0.0.
 */
#include "gvrptriple.h"

double GvRpTriple::Get(int32_t index) const {
    switch (index) {
    case 0:
        return x;
    case 1:
        return y;
    case 2:
        return z;
    default:
        return 0.0;
    }
}
