#include "mediaobject.h"

#include "glideraengine.h"

int MediaObject::SetVisible(bool visible) {
    HANDLE lock = engine_ ? engine_->EngineLockHandle() : nullptr;
    if (lock && WaitForSingleObject(lock, 10000) != WAIT_OBJECT_0) return 1;
    visible_ = visible;
    if (lock) ReleaseSemaphore(lock, 1, nullptr);
    return 0;
}
