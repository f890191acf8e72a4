// InitCommonControls and InitCommonControlsEx: counted, and registering the common control
// classes that the platform has.
#include <atomic>

#include "commctrl.h"
#include "user/controls.h"
#include "headless.h"

namespace headless {
namespace {
// Goes up once for each init call that is accepted, so a rejected InitCommonControlsEx leaves it
// alone. It is atomic so that calls from several threads lose no increment.
std::atomic<int> initCount{0};
}

void registerCommonControlClasses()
{
    registerProgressBarClass();
    registerStatusBarClass();
    registerListViewClass();
    registerTrackBarClass();
}

int CommonControlsInitCount()
{
    return initCount;
}

void ResetCommonControlsInitCount()
{
    initCount = 0;
}

}  // namespace headless

void InitCommonControls()
{
    ++headless::initCount;
    headless::registerCommonControlClasses();
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init)
{
    if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ++headless::initCount;
    // Only dwSize is read from the structure, so all four classes are registered whichever ones
    // the caller asked for.
    headless::registerCommonControlClasses();
    return TRUE;
}
