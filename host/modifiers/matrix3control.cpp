/*
 * Holds one matrix that is the same at every time, with undo, cloning and file storage. A change
 * goes through SetValue, which records the old matrix if a hold is open, stores the new one and
 * then notifies the dependents. Undo and redo write the value directly and send the same notice.
 */
#include "matrix3control.h"

#include "hold.h"

namespace {
constexpr uint16_t kValue = 0x0100;
}

class Matrix3ControlRestore : public RestoreObj {
public:
    // The shared token outlives the control, so Restore and Redo can tell that the raw pointer is
    // no longer usable and do nothing.
    explicit Matrix3ControlRestore(Matrix3Control* c) : control(c), alive(c->AliveToken()), undo(c->value) {}
    void Restore(int isUndo) override {
        if (!*alive) return;
        // The new value is captured here, just before it is overwritten, because it was not yet
        // set when the record was built.
        if (isUndo) redo = control->value;
        control->value = undo;
        control->NotifyDependents(ForeverInterval, PART_ALL, REFMSG_CHANGE);
    }
    void Redo() override {
        if (!*alive) return;
        control->value = redo;
        control->NotifyDependents(ForeverInterval, PART_ALL, REFMSG_CHANGE);
    }
    CStr Description() override { return CStr("Transform"); }

private:
    Matrix3Control* control;
    std::shared_ptr<bool> alive;
    Matrix3 undo, redo;
};

void Matrix3Control::SetValue(TimeValue, const Matrix3& m) {
    // The record copies the current value in its constructor, so it has to be made before the
    // assignment below.
    if (theHold.Holding()) theHold.Put(new Matrix3ControlRestore(this));
    value = m;
    NotifyDependents(ForeverInterval, PART_ALL, REFMSG_CHANGE);
}

RefTargetHandle Matrix3Control::Clone(RemapDir&) {
    auto* copy = new Matrix3Control();
    copy->value = value;
    return copy;
}

IOResult Matrix3Control::Save(ISave* isave) {
    float rows[12];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) rows[r * 3 + c] = value[r][c];
    uint32_t n = 0;
    isave->BeginChunk(kValue);
    IOResult r = isave->Write(rows, sizeof rows, &n);
    isave->EndChunk();
    return r;
}

IOResult Matrix3Control::Load(ILoad* iload) {
    IOResult r;
    while ((r = iload->OpenChunk()) == IO_OK) {
        if (iload->CurChunkID() == kValue) {
            float rows[12];
            uint32_t n = 0;
            if (iload->Read(rows, sizeof rows, &n) != IO_OK) return IO_ERROR;
            for (int i = 0; i < 4; ++i) value.SetRow(i, Point3(rows[i * 3], rows[i * 3 + 1], rows[i * 3 + 2]));
        }
        if (iload->CloseChunk() != IO_OK) return IO_ERROR;
    }
    // IO_END is the normal way out of the loop; any other result that stops it is an error.
    return r == IO_END ? IO_OK : IO_ERROR;
}
