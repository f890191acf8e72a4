// The animate mode ("Animate" button): while on, changes to animatable values make keys.
// SuspendAnimate saves the mode (it does not change it), ResumeAnimate restores the last saved one.
#pragma once

#include "hostapi.h"

HOST_API int Animating();
HOST_API void AnimateOn();
HOST_API void AnimateOff();
HOST_API void SuspendAnimate();
HOST_API void ResumeAnimate();
