#include "bitmapmanager.h"

BitmapStorage* BMMCreateStorage(BitmapManager*, int)
{
    return nullptr;
}
