// The values a new object of a stair class starts from, one per parameter. Built-in values are
// inches; Reset writes them back and scales the distances once into system units
// (1 / GetMasterScale(0)), and a class scales them on its first object when no reset came before.
// Values stored later through the setters are system units already and are never scaled.
#pragma once

#include <initializer_list>
#include <vector>

enum class DefaultKind { Integer, Float, Distance };

struct BuiltInDefault {
    int param;
    DefaultKind kind;
    float value;
};

class CreationDefaults {
public:
    CreationDefaults(std::initializer_list<BuiltInDefault> builtIns);

    void Reset();
    // Back to the state of a freshly loaded module: built-in inch values, not yet scaled.
    void Restart();
    void ScaleOnce();
    bool Scaled() const { return scaled; }

    // A parameter that the record does not hold reads as 0 and ignores writes.
    int GetInt(int param) const;
    float GetFloat(int param) const;
    void SetInt(int param, int value);
    void SetFloat(int param, float value);

private:
    struct Entry {
        BuiltInDefault builtIn;
        int intValue;
        float floatValue;
    };
    void RestoreBuiltIns();
    void Scale();
    const Entry* Find(int param) const;
    Entry* Find(int param);

    std::vector<Entry> entries;
    bool scaled = false;
};
