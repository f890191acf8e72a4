// The class table behind LibNumberClasses and LibClassDesc: the module's descriptors in the
// order the host numbers them. An index outside the table gives null.
#pragma once

#include <cstddef>

#include "classdesc.h"

namespace kit {

template <std::size_t N>
constexpr int ClassCount(PluginClassDescriptor* const (&)[N]) {
    return static_cast<int>(N);
}

template <std::size_t N>
constexpr PluginClassDescriptor* ClassAt(PluginClassDescriptor* const (&table)[N], int i) {
    return static_cast<unsigned>(i) < N ? table[i] : nullptr;
}

}  // namespace kit
