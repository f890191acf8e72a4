// The base of every object the render object factory makes: owners delete them through it.
#pragma once

class GvRpObject {
public:
    virtual ~GvRpObject() = default;
};
