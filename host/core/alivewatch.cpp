#include "alivewatch.h"

namespace {
// Watches end in the reverse order they begin, so the list is a stack threaded through them.
thread_local AliveWatch* innermost = nullptr;
}  // namespace

AliveWatch::AliveWatch(const Animatable* object) : object(object), outer(innermost) {
    innermost = this;
}

AliveWatch::~AliveWatch() {
    innermost = outer;
}

void AliveWatch::Destroyed(const Animatable* object) {
    for (AliveWatch* w = innermost; w; w = w->outer)
        if (w->object == object) w->object = nullptr;
}
