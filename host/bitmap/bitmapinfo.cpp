/*
 * Holds the description of an image, with checks that its size, aspect and gamma are usable.
 */
#include "bitmapinfo.h"

#include <cstring>

BitmapInfo::BitmapInfo() = default;

void BitmapInfo::SetName(const char* name)
{
    name_[0] = '\0';
    if (name) {
        std::strncat(name_, name, sizeof(name_) - 1);
    }
}

bool BitmapInfo::Validate() const
{
    // Written as a negated comparison so that a NaN aspect is refused too; the gamma test below
    // does the same.
    if (width_ == 0 || height_ == 0 || !(aspect_ > 0.0f)) {
        return false;
    }
    if ((flags_ & BMM_FLAG_GAMMA_GIVEN) && !(gamma_ >= 0.2f && gamma_ <= 5.0f)) {
        return false;
    }
    return true;
}

void BitmapInfo::CopyImageInfo(const BitmapInfo* from)
{
    if (from && from != this) {
        *this = *from;
    }
}
