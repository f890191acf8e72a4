// Parameter blocks: a module's animatable values addressed by index and read or written at a time.
//
// Stand-in choices:
// - A parameter without keys holds one value, valid forever. Setting a value of an animatable
//   parameter while animating (Animating(), see animate.h) at a time other than 0 makes keys: the
//   first such set adds a key at 0 with the value before it; later sets add or replace the key at
//   that time. Setting a value with animation off moves every key of an animated parameter by the
//   difference, so the value at that time becomes the one set.
// - Between keys values are interpolated linearly; before the first and after the last key the
//   end key's value holds. The validity of a read is forever without keys, up to the first key
//   before it, from the last key after it, and the instant itself between keys.
// - An int read of a float parameter rounds to the nearest integer; an int written to a float
//   parameter is converted, as are floats written to an int parameter (rounded). A Point3 read of
//   a float or int parameter gives the value in x; a float read of a Point3 parameter gives x.
// - Every set notifies the dependents (REFMSG_CHANGE, PART_ALL) and, while theHold is holding,
//   puts a record that restores the parameter's value and keys on undo.
// - Saved form: one chunk with the version and the descriptors (type, id, animatable flag), then
//   one chunk per parameter with its value and keys. A loaded block keeps the descriptors it was
//   saved with; ParamBlockPLCB converts it to the module's current layout by parameter id. A load
//   refuses keys out of time order and keys at TimeNegInfinity or TimePosInfinity.
#pragma once

#include <cstdint>
#include <vector>

#include "hostapi.h"
#include "point3.h"
#include "reference.h"
#include "timevalue.h"

enum ParamType { TYPE_INT = 0, TYPE_FLOAT = 1, TYPE_POINT3 = 2, TYPE_RGBA = 3, TYPE_BOOL = 4 };

struct ParamBlockDescID {
    ParamType type;
    void* user;  // unused by the host
    int animatable;
    uint32_t id;
};

struct ParamVersionDesc {
    ParamBlockDescID* desc;
    int count;
    uint32_t version;
};

constexpr SClass_ID PARAMETER_BLOCK_CLASS_ID = 0x82;
inline constexpr Class_ID ParamBlockClassID(8, 0);

class IParamBlock;

// Values by index and time; implemented by parameter blocks and by any module object that wants a
// parameter map over its own fields. Every operation returns 1 when the index is handled.
class HOST_API IParamArray {
public:
    virtual ~IParamArray() = default;
    virtual int SetFloatValue(int, TimeValue, float) { return 0; }
    virtual int SetIntValue(int, TimeValue, int) { return 0; }
    virtual int SetPoint3Value(int, TimeValue, const Point3&) { return 0; }
    virtual int GetFloatValue(int, TimeValue, float&, Interval&) { return 0; }
    virtual int GetIntValue(int, TimeValue, int&, Interval&) { return 0; }
    virtual int GetPoint3Value(int, TimeValue, Point3&, Interval&) { return 0; }
    virtual IParamBlock* GetParamBlock() { return nullptr; }
};

class HOST_API IParamBlock : public ReferenceTarget, public IParamArray {
public:
    virtual int NumParams() const = 0;
    virtual ParamType GetParameterType(int i) const = 0;
    virtual const ParamBlockDescID* GetDesc(int i) const = 0;
    virtual uint32_t GetVersion() const = 0;
    virtual int IndexOfId(uint32_t id) const = 0;

    virtual int SetValue(int i, TimeValue t, float v) = 0;
    virtual int SetValue(int i, TimeValue t, int v) = 0;
    virtual int SetValue(int i, TimeValue t, const Point3& v) = 0;
    virtual int GetValue(int i, TimeValue t, float& v, Interval& valid) = 0;
    virtual int GetValue(int i, TimeValue t, int& v, Interval& valid) = 0;
    virtual int GetValue(int i, TimeValue t, Point3& v, Interval& valid) = 0;
    float GetFloat(int i, TimeValue t);
    int GetInt(int i, TimeValue t);
    Point3 GetPoint3(int i, TimeValue t);

    virtual int KeyCount(int i) const = 0;
    virtual TimeValue GetKeyTime(int i, int key) const = 0;
    virtual void DeleteKeys(int i) = 0;

    // Copies the value and keys of parameter `from` of another block into parameter `to`,
    // converting between types.
    virtual void CopyParam(int to, IParamBlock* source, int from) = 0;

    // IParamArray over the block itself.
    int SetFloatValue(int i, TimeValue t, float v) override { return SetValue(i, t, v); }
    int SetIntValue(int i, TimeValue t, int v) override { return SetValue(i, t, v); }
    int SetPoint3Value(int i, TimeValue t, const Point3& v) override { return SetValue(i, t, v); }
    int GetFloatValue(int i, TimeValue t, float& v, Interval& iv) override { return GetValue(i, t, v, iv); }
    int GetIntValue(int i, TimeValue t, int& v, Interval& iv) override { return GetValue(i, t, v, iv); }
    int GetPoint3Value(int i, TimeValue t, Point3& v, Interval& iv) override { return GetValue(i, t, v, iv); }
    IParamBlock* GetParamBlock() override { return this; }

    Class_ID ClassID() override { return ParamBlockClassID; }
    SClass_ID SuperClassID() override { return PARAMETER_BLOCK_CLASS_ID; }
};

HOST_API IParamBlock* CreateParameterBlock(const ParamBlockDescID* desc, int count, uint32_t version);

// Registered by a module's Load: after loading, replaces the block at reference refNum of the
// target by a block of the current layout, keeping each value whose parameter id the current
// layout has. A loaded block carries its own descriptors, so the ids it holds decide; the table
// of old versions is accepted as the modules give it. A missing block, or one of another type, is replaced by a block of default values,
// so the object always ends up with a block of the layout it expects.
class HOST_API ParamBlockPLCB : public PostLoadCallback {
public:
    ParamBlockPLCB(ParamVersionDesc* versions, int count, ParamVersionDesc* current,
                   ReferenceTarget* target, int refNum);
    void proc(ILoad* iload) override;
    int Priority() override { return 0; }

private:
    ParamVersionDesc* current;
    ReferenceTarget* target;
    std::shared_ptr<bool> targetAlive;
    int refNum;
};
