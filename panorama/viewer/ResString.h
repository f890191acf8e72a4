// The deliverable's text: a string-table text loaded from the plug-in module first and then from
// its resource module, growing until the text fits, or an owned copy of a plain text.
#pragma once

#include <cstdint>

class ResString {
public:
    ResString();
    explicit ResString(int32_t id);
    ResString(const char* text);
    ResString(const ResString& other);
    ~ResString();

    ResString& operator=(const ResString& other);
    ResString& operator=(const char* text);

    const char* Text() const { return buffer_; }
    int32_t Capacity() const { return capacity_; }

private:
    void Allocate(int32_t capacity);
    void CopyFrom(int32_t capacity, const char* text);
    void Replace(int32_t capacity, const char* text);

    int32_t capacity_ = 0;
    char* buffer_ = nullptr;
};
