// The scale of the device link's time-outs, so that tests of slow or silent devices wait
// milliseconds where the host waits seconds.
#pragma once

#include "hostapi.h"

namespace standin {

HOST_API void SetDeviceTimeScale(double scale);
HOST_API double DeviceTimeScale();

}  // namespace standin
