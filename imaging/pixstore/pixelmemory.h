// Zero-filled pixel buffers of the storages. A buffer larger than the 32-bit host's address space
// (2 GiB) is refused like any allocation that fails, so a huge description cannot exhaust memory.
#pragma once

#include <cstddef>
#include <cstdint>

uint8_t* AllocatePixelMemory(size_t bytes);  // null on failure
void FreePixelMemory(uint8_t* memory);

// For tests of the failure paths: after `successes` more allocations every allocation fails;
// -1 ends that.
void FailPixelMemoryAfter(int successes);

// A buffer of count elements of T, owned.
template <class T>
class PixelBuffer {
public:
    PixelBuffer() = default;
    ~PixelBuffer() { Free(); }
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;

    bool Allocate(size_t count)
    {
        Free();
        if (count > SIZE_MAX / sizeof(T)) {
            return false;
        }
        data_ = reinterpret_cast<T*>(AllocatePixelMemory(count * sizeof(T)));
        count_ = data_ ? count : 0;
        return data_ != nullptr;
    }

    void Free()
    {
        FreePixelMemory(reinterpret_cast<uint8_t*>(data_));
        data_ = nullptr;
        count_ = 0;
    }

    T* get() const { return data_; }
    size_t size() const { return count_; }
    explicit operator bool() const { return data_ != nullptr; }
    T& operator[](size_t i) const { return data_[i]; }

private:
    T* data_ = nullptr;
    size_t count_ = 0;
};
