/*
 * Keeps each parameter's built-in value beside a current one held as both int and float. Restoring
 * copies the built-ins back, scaling then converts the distances, and a flag records that this has
 * happened. Getters choose the form by the parameter's kind, and setters write both.
 */
#include "creationdefaults.h"

#include <algorithm>

#include "masterscale.h"

CreationDefaults::CreationDefaults(std::initializer_list<BuiltInDefault> builtIns) {
    // The zeros are placeholders that Restart fills. The master scale is not read until Reset or
    // ScaleOnce.
    for (const BuiltInDefault& b : builtIns)
        entries.push_back({b, 0, 0.0f});
    Restart();
}

void CreationDefaults::Reset() {
    RestoreBuiltIns();
    Scale();
}

void CreationDefaults::Restart() {
    RestoreBuiltIns();
    scaled = false;
}

void CreationDefaults::ScaleOnce() {
    if (!scaled)
        Scale();
}

void CreationDefaults::RestoreBuiltIns() {
    for (Entry& e : entries) {
        e.intValue = static_cast<int>(e.builtIn.value);
        e.floatValue = e.builtIn.value;
    }
}

// Multiplies the current value in place, so a second call without a restore would scale twice. At
// a master scale of 2, a distance of 10 becomes 5. Only the float form changes, which is why
// GetInt reads distances from it.
void CreationDefaults::Scale() {
    double f = 1.0 / GetMasterScale(0);
    for (Entry& e : entries)
        if (e.builtIn.kind == DefaultKind::Distance)
            e.floatValue = static_cast<float>(e.floatValue * f);
    scaled = true;
}

const CreationDefaults::Entry* CreationDefaults::Find(int param) const {
    auto it = std::find_if(entries.begin(), entries.end(), [param](const Entry& e) { return e.builtIn.param == param; });
    return it == entries.end() ? nullptr : &*it;
}

CreationDefaults::Entry* CreationDefaults::Find(int param) {
    // Casting const away is valid here because this overload is called on a non-const object.
    return const_cast<Entry*>(static_cast<const CreationDefaults*>(this)->Find(param));
}

int CreationDefaults::GetInt(int param) const {
    const Entry* e = Find(param);
    if (!e)
        return 0;
    return e->builtIn.kind == DefaultKind::Integer ? e->intValue : static_cast<int>(e->floatValue);
}

float CreationDefaults::GetFloat(int param) const {
    const Entry* e = Find(param);
    if (!e)
        return 0.0f;
    return e->builtIn.kind == DefaultKind::Integer ? static_cast<float>(e->intValue) : e->floatValue;
}

void CreationDefaults::SetInt(int param, int value) {
    if (Entry* e = Find(param)) {
        e->intValue = value;
        e->floatValue = static_cast<float>(value);
    }
}

void CreationDefaults::SetFloat(int param, float value) {
    if (Entry* e = Find(param)) {
        e->floatValue = value;
        e->intValue = static_cast<int>(value);
    }
}
