/*
 * Gives every modifier context its own heap copies of a matrix and a box, either of which may be
 * null; assignment swaps with a temporary copy, whose destructor then frees the old pair.
 */
#include "modcontext.h"

ModContext::ModContext(const Matrix3* t, const Box3* b)
    : tm(t ? new Matrix3(*t) : nullptr), box(b ? new Box3(*b) : nullptr) {}

ModContext::ModContext(const ModContext& from) : ModContext(from.tm, from.box) {}

ModContext& ModContext::operator=(const ModContext& from) {
    if (this == &from) return *this;
    ModContext copy(from);
    std::swap(tm, copy.tm);
    std::swap(box, copy.box);
    return *this;
}

ModContext::~ModContext() {
    delete tm;
    delete box;
}
