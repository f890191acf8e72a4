// A transform held as a reference target, as the gizmo and centre of a modifier hold theirs.
//
// Stand-in choices: one value, not animated (valid forever); SetValue notifies the dependents and,
// while theHold is holding, puts a record that restores the value. Saved as its twelve floats.
#pragma once

#include "hostapi.h"
#include "matrix3.h"
#include "reference.h"

constexpr SClass_ID CtrlMatrix3SuperClass = 0x9008;
inline constexpr Class_ID Matrix3ControlClassID(0x2005, 0);

class HOST_API Matrix3Control : public ReferenceTarget {
public:
    Class_ID ClassID() override { return Matrix3ControlClassID; }
    SClass_ID SuperClassID() override { return CtrlMatrix3SuperClass; }
    void GetClassName(CStr& name) override { name = "Matrix3 Control"; }

    Matrix3 GetValue(TimeValue) const { return value; }
    void SetValue(TimeValue t, const Matrix3& m);

    RefTargetHandle Clone(RemapDir& remap) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

private:
    friend class Matrix3ControlRestore;
    Matrix3 value;
};
