#include "animatable.h"

// The one out-of-line member, so the vtable and type information live in host_core.
Animatable::~Animatable() = default;
