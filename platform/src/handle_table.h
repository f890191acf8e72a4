// Handles of the platform's objects (windows, menus, images): opaque values that are never 0 or
// small integers, never reused, and unique across every kind of object.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace headless {

uintptr_t nextHandleValue();

template <class Object, class Handle>
class HandleTable {
public:
    Handle add(std::shared_ptr<Object> object)
    {
        uintptr_t value = nextHandleValue();
        std::lock_guard<std::mutex> lock(mutex_);
        objects_.emplace(value, std::move(object));
        return reinterpret_cast<Handle>(value);
    }

    std::shared_ptr<Object> get(Handle handle) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = objects_.find(reinterpret_cast<uintptr_t>(handle));
        return found == objects_.end() ? nullptr : found->second;
    }

    std::shared_ptr<Object> remove(Handle handle)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = objects_.find(reinterpret_cast<uintptr_t>(handle));
        if (found == objects_.end())
            return nullptr;
        auto object = std::move(found->second);
        objects_.erase(found);
        return object;
    }

private:
    mutable std::mutex mutex_;
    std::unordered_map<uintptr_t, std::shared_ptr<Object>> objects_;
};

}  // namespace headless
