// A module for the loader tests. Its DllMain counts attaches, refuses one when the test asks
// through PLATFORM_TEST_REFUSE_ATTACH, and tells an observer of its detach.
#include <cstdlib>

#include "windows.h"

namespace {
int attaches = 0;
HINSTANCE instance = nullptr;
void (*detachObserver)(HINSTANCE) = nullptr;
}  // namespace

extern "C" {

__attribute__((visibility("default"))) BOOL WINAPI DllMain(HINSTANCE hinst, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        if (std::getenv("PLATFORM_TEST_REFUSE_ATTACH"))
            return FALSE;
        instance = hinst;
        ++attaches;
    } else if (reason == DLL_PROCESS_DETACH && detachObserver) {
        detachObserver(hinst);
    }
    return TRUE;
}

__attribute__((visibility("default"))) int TestModuleAttaches()
{
    return attaches;
}

__attribute__((visibility("default"))) HINSTANCE TestModuleInstance()
{
    return instance;
}

__attribute__((visibility("default"))) void TestModuleObserveDetach(void (*observer)(HINSTANCE))
{
    detachObserver = observer;
}

}  // extern "C"
