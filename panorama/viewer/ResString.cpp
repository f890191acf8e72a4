// Copying or assigning an object whose buffer is null gives the null text; assigning an object
// to itself changes nothing.
#include "ResString.h"

#include <cstring>

#include <windows.h>

#include "ModuleHandles.h"

namespace {

constexpr int32_t StartCapacity = 64;
constexpr int32_t Growth = 64;

}  // namespace

void ResString::Allocate(int32_t capacity)
{
    capacity_ = capacity;
    buffer_ = new char[size_t(capacity)];
    buffer_[0] = 0;
}

void ResString::CopyFrom(int32_t capacity, const char* text)
{
    if (text == nullptr) {
        capacity_ = 0;
        buffer_ = nullptr;
        return;
    }
    Allocate(capacity);
    std::memcpy(buffer_, text, std::strlen(text) + 1);
}

ResString::ResString()
{
    Allocate(StartCapacity);
}

ResString::ResString(int32_t id)
{
    Allocate(StartCapacity);
    for (;;) {
        int length = LoadString(PluginModule, UINT(id), buffer_, capacity_);
        if (length == 0)
            length = LoadString(ResourceModule, UINT(id), buffer_, capacity_);
        if (length < capacity_ - 1)
            return;
        delete[] buffer_;
        Allocate(capacity_ + Growth);
    }
}

ResString::ResString(const char* text)
{
    if (text == nullptr)
        Allocate(StartCapacity);
    else
        CopyFrom(int32_t(2 * std::strlen(text) + 2), text);
}

ResString::ResString(const ResString& other)
{
    CopyFrom(other.capacity_, other.buffer_);
}

ResString::~ResString()
{
    delete[] buffer_;
}

ResString& ResString::operator=(const ResString& other)
{
    if (this != &other)
        Replace(other.capacity_, other.buffer_);
    return *this;
}

ResString& ResString::operator=(const char* text)
{
    Replace(text ? int32_t(2 * std::strlen(text) + 2) : 0, text);
    return *this;
}

// The new buffer is filled before the old one goes, so the source may lie inside it.
void ResString::Replace(int32_t capacity, const char* text)
{
    char* old = buffer_;
    CopyFrom(capacity, text);
    delete[] old;
}
