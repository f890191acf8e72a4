/*
 * Holds the global animate flag with a stack of saved values; suspending saves the flag without
 * changing it.
 */
#include "animate.h"

#include <vector>

namespace {
int animating = 0;
std::vector<int> saved;
}  // namespace

int Animating() { return animating; }
void AnimateOn() { animating = 1; }
void AnimateOff() { animating = 0; }
void SuspendAnimate() { saved.push_back(animating); }

void ResumeAnimate() {
    if (saved.empty()) return;
    animating = saved.back();
    saved.pop_back();
}
