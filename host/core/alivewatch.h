// Notices that an object was destroyed during a call the core made, without the token on the heap
// that AliveToken shares: a watch lives on the caller's stack, in a list per thread that every
// animatable's destructor looks through. A watch sees only what its own thread destroys, and an
// object once gone stays gone to it even if a new one takes its address.
#pragma once

class Animatable;

class AliveWatch {
public:
    explicit AliveWatch(const Animatable* object);
    ~AliveWatch();
    AliveWatch(const AliveWatch&) = delete;
    AliveWatch& operator=(const AliveWatch&) = delete;

    explicit operator bool() const { return object != nullptr; }

    // Called by every animatable as it is destroyed.
    static void Destroyed(const Animatable* object);

private:
    const Animatable* object;
    AliveWatch* outer;
};
