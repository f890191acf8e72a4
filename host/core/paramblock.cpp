/*
 * Implements a parameter block whose values can be constant or keyed over time, with undo,
 * cloning, chunked storage and conversion between layouts. Writes pass through Set, which
 * normalises the value to the parameter's type, records undo, edits the constant or the keys and
 * then notifies dependents. Reads pass through At, which interpolates and narrows the caller's
 * validity interval. Loading rebuilds the stored layout first; ParamBlockPLCB can afterwards swap
 * the loaded block for one with the current layout, matching parameters by id.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "animate.h"
#include "hold.h"
#include "iparamb.h"

namespace {

constexpr uint16_t kLayoutChunk = 0x0001;
constexpr uint16_t kParamChunk = 0x0002;
constexpr int kMaxParams = 65536;
constexpr uint32_t kMaxKeys = 1u << 20;

// Common form for every parameter type: scalars use v[0] and leave the rest zero. A double holds
// any 32-bit int exactly, so integers lose nothing here.
struct Value {
    double v[3] = {0, 0, 0};
};

struct Key {
    TimeValue time;
    Value value;
};

// While keys is empty, value is the parameter's value; otherwise the keys decide it and value
// stays in reserve. Keys are kept in strictly rising time order, which the binary searches in At
// and Set rely on.
struct Param {
    ParamBlockDescID desc;
    Value value;
    std::vector<Key> keys;
};

// NaN becomes 0 and out-of-range values are clamped before lround, whose result would otherwise
// not fit an int. Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int RoundToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(std::lround(v));
}

// Stores a value the way the parameter's type keeps it.
Value Normalised(ParamType type, Value in) {
    Value out;
    switch (type) {
    case TYPE_INT:
    case TYPE_BOOL:
        out.v[0] = RoundToInt(in.v[0]);
        break;
    case TYPE_FLOAT:
        out.v[0] = static_cast<float>(in.v[0]);
        break;
    default:
        for (int c = 0; c < 3; ++c) out.v[c] = static_cast<float>(in.v[c]);
    }
    return out;
}

int Components(ParamType type) {
    return type == TYPE_POINT3 || type == TYPE_RGBA ? 3 : 1;
}

// Takes the stored type as unsigned, so a negative number turns into a large one and is refused by
// the single comparison.
bool ValidType(uint32_t t) {
    return t <= TYPE_BOOL;
}

class ParamBlock;

// Undo record holding complete copies of one parameter, keys included, so restoring is a plain
// assignment. It shares the block's alive token because the record can outlive the block it points
// to.
class ParamRestore : public RestoreObj {
public:
    ParamRestore(ParamBlock* block, int index, Param before);
    void Restore(int isUndo) override;
    void Redo() override;
    CStr Description() override { return CStr("Parameter"); }

private:
    ParamBlock* block;
    std::shared_ptr<bool> alive;
    int index;
    Param undo;
    Param redo;
};

class ParamBlock : public IParamBlock {
public:
    ParamBlock(const ParamBlockDescID* desc, int count, uint32_t version) : version(version) {
        for (int i = 0; i < count; ++i) params.push_back(Param{desc[i], {}, {}});
    }
    ParamBlock() = default;

    int NumParams() const override { return static_cast<int>(params.size()); }
    ParamType GetParameterType(int i) const override { return Valid(i) ? params[i].desc.type : TYPE_FLOAT; }
    const ParamBlockDescID* GetDesc(int i) const override { return Valid(i) ? &params[i].desc : nullptr; }
    uint32_t GetVersion() const override { return version; }
    int IndexOfId(uint32_t id) const override {
        for (int i = 0; i < NumParams(); ++i)
            if (params[i].desc.id == id) return i;
        return -1;
    }

    int SetValue(int i, TimeValue t, float v) override { return Set(i, t, Value{{v, 0, 0}}); }
    int SetValue(int i, TimeValue t, int v) override { return Set(i, t, Value{{static_cast<double>(v), 0, 0}}); }
    int SetValue(int i, TimeValue t, const Point3& p) override {
        // A scalar parameter takes only x, so y and z cannot end up in the unused components.
        if (Valid(i) && Components(params[i].desc.type) == 1) return Set(i, t, Value{{p.x, 0, 0}});
        return Set(i, t, Value{{p.x, p.y, p.z}});
    }
    int GetValue(int i, TimeValue t, float& v, Interval& valid) override {
        if (!Valid(i)) return 0;
        v = static_cast<float>(At(i, t, valid).v[0]);
        return 1;
    }
    int GetValue(int i, TimeValue t, int& v, Interval& valid) override {
        if (!Valid(i)) return 0;
        v = RoundToInt(At(i, t, valid).v[0]);
        return 1;
    }
    int GetValue(int i, TimeValue t, Point3& p, Interval& valid) override {
        if (!Valid(i)) return 0;
        Value v = At(i, t, valid);
        p = Components(params[i].desc.type) == 3 ? Point3(v.v[0], v.v[1], v.v[2]) : Point3(v.v[0], 0, 0);
        return 1;
    }

    int KeyCount(int i) const override { return Valid(i) ? static_cast<int>(params[i].keys.size()) : 0; }
    TimeValue GetKeyTime(int i, int k) const override {
        return Valid(i) && k >= 0 && k < KeyCount(i) ? params[i].keys[k].time : 0;
    }
    // Clearing the keys brings back the constant in value, which keyed edits leave untouched. With
    // no keys there is nothing to do, so neither undo nor a notification is produced.
    void DeleteKeys(int i) override {
        if (!Valid(i) || params[i].keys.empty()) return;
        Hold(i);
        params[i].keys.clear();
        Changed();
    }

    // Converts the source to the destination's type. A destination that cannot be animated takes
    // the first key's value from a keyed source. No undo is recorded and no dependents are told;
    // proc uses this to fill a block before anything refers to it.
    void CopyParam(int to, IParamBlock* source, int from) override {
        auto* src = dynamic_cast<ParamBlock*>(source);
        if (!Valid(to) || !src || !src->Valid(from)) return;
        Param& dst = params[to];
        const Param& s = src->params[from];
        dst.value = Normalised(dst.desc.type, s.value);
        dst.keys.clear();
        if (dst.desc.animatable)
            for (const Key& k : s.keys) dst.keys.push_back(Key{k.time, Normalised(dst.desc.type, k.value)});
        else if (!s.keys.empty())
            dst.value = Normalised(dst.desc.type, s.keys.front().value);
    }

    // Parameters hold no references to other objects, so copying the vector is a full clone and
    // the remap table is not needed.
    RefTargetHandle Clone(RemapDir&) override {
        auto* copy = new ParamBlock();
        copy->version = version;
        copy->params = params;
        return copy;
    }

    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

    // Used by the undo record.
    Param& Raw(int i) { return params[i]; }
    void Changed() { NotifyDependents(ForeverInterval, PART_ALL, REFMSG_CHANGE); }

private:
    bool Valid(int i) const { return i >= 0 && i < NumParams(); }

    // Must run before the parameter is modified, because it captures the current state as the one
    // to go back to.
    void Hold(int i) {
        if (theHold.Holding()) theHold.Put(new ParamRestore(this, i, params[i]));
    }

    // Requires a valid index. The interval is only ever narrowed, so a caller can gather the
    // validity of several parameters in one variable; a constant leaves it as it was. Outside the
    // keyed range the nearest end key holds.
    Value At(int i, TimeValue t, Interval& valid) const {
        const Param& p = params[i];
        if (p.keys.empty()) return p.value;
        const auto& keys = p.keys;
        if (t <= keys.front().time) {
            valid &= Interval(TimeNegInfinity, keys.front().time);
            return keys.front().value;
        }
        if (t >= keys.back().time) {
            valid &= Interval(keys.back().time, TimePosInfinity);
            return keys.back().value;
        }
        // Between two keys the value changes with time, so the result is good for this instant
        // only.
        valid &= Interval(t, t);
        // The two early returns leave t strictly between the first and last key times, so the
        // search has a key on both sides and neither neighbour needs a bounds check.
        auto after =
            std::upper_bound(keys.begin(), keys.end(), t, [](TimeValue tv, const Key& k) { return tv < k.time; });
        const Key& a = *(after - 1);
        const Key& b = *after;
        // In double: keys far apart are further than an int can count.
        double u = (static_cast<double>(t) - a.time) / (static_cast<double>(b.time) - a.time);
        Value out;
        // With keys 0:10 and 100:20, t = 25 gives u = 0.25 and 12.5; an int parameter then rounds
        // that to 13.
        for (int c = 0; c < 3; ++c) out.v[c] = a.value.v[c] + (b.value.v[c] - a.value.v[c]) * u;
        return Normalised(p.desc.type, out);
    }

    // Three outcomes: write a key when animating, shift the whole curve when keys exist but
    // animating is off, or replace the constant. An invalid index returns 0 with no undo record or
    // notification.
    int Set(int i, TimeValue t, Value in) {
        if (!Valid(i)) return 0;
        Param& p = params[i];
        Value v = Normalised(p.desc.type, in);
        Hold(i);
        // Setting an unkeyed parameter at time 0 changes the constant even while animating; the
        // first key is created by an edit at another time.
        if (p.desc.animatable && Animating() && (t != 0 || !p.keys.empty())) {
            // The old constant becomes a key at 0, so the first animated edit starts a change from
            // it. A constant 5 set to 9 at time 100 gives keys 0:5 and 100:9, and reads 7 at time
            // 50.
            if (p.keys.empty()) p.keys.push_back(Key{0, p.value});
            auto at = std::lower_bound(p.keys.begin(), p.keys.end(), t,
                                       [](const Key& k, TimeValue tv) { return k.time < tv; });
            // An existing key at this time is overwritten, which keeps key times unique.
            if (at != p.keys.end() && at->time == t)
                at->value = v;
            else
                p.keys.insert(at, Key{t, v});
        } else if (!p.keys.empty()) {
            Interval ignored = ForeverInterval;
            Value now = At(i, t, ignored);
            // Every key moves by the same offset, so the curve keeps its shape and passes through
            // the new value at t. For float keys 10 and 20 at times 0 and 100, setting 18 at 50,
            // where the curve reads 15, gives 13 and 23.
            for (Key& k : p.keys) {
                for (int c = 0; c < 3; ++c) k.value.v[c] += v.v[c] - now.v[c];
                k.value = Normalised(p.desc.type, k.value);
            }
        } else {
            p.value = v;
        }
        Changed();
        return 1;
    }

    uint32_t version = 0;
    std::vector<Param> params;
};

ParamRestore::ParamRestore(ParamBlock* b, int i, Param before)
    : block(b), alive(b->AliveToken()), index(i), undo(std::move(before)) {}

// The state to redo is captured at undo time, when the parameter holds the result of the edits.
// With isUndo zero no redo copy is taken.
void ParamRestore::Restore(int isUndo) {
    // The token is tested before the raw block pointer is used, since the block may have been
    // destroyed meanwhile.
    if (!*alive) return;
    if (isUndo) redo = block->Raw(index);
    block->Raw(index) = undo;
    block->Changed();
}

void ParamRestore::Redo() {
    if (!*alive) return;
    block->Raw(index) = redo;
    block->Changed();
}

// Writes one 4-byte item per component, as an int for TYPE_INT and TYPE_BOOL and as a float
// otherwise. ReadValue must mirror this layout exactly.
void WriteValue(ISave* s, ParamType type, const Value& v) {
    uint32_t n = 0;
    if (type == TYPE_INT || type == TYPE_BOOL) {
        int32_t i = RoundToInt(v.v[0]);
        s->Write(&i, 4, &n);
        return;
    }
    for (int c = 0; c < Components(type); ++c) {
        float f = static_cast<float>(v.v[c]);
        s->Write(&f, 4, &n);
    }
}

IOResult ReadValue(ILoad* l, ParamType type, Value& v) {
    uint32_t n = 0;
    if (type == TYPE_INT || type == TYPE_BOOL) {
        int32_t i = 0;
        IOResult r = l->Read(&i, 4, &n);
        v.v[0] = i;
        return r;
    }
    for (int c = 0; c < Components(type); ++c) {
        float f = 0;
        if (IOResult r = l->Read(&f, 4, &n); r != IO_OK) return r;
        // An infinity or NaN from the stream would spread through interpolation, so it is replaced
        // by 0.
        if (!std::isfinite(f)) f = 0;
        v.v[c] = f;
    }
    return IO_OK;
}

// The layout chunk comes first because Load needs the types to decode the values. The parameter
// chunks carry no id or index: their order alone ties them to the layout.
IOResult ParamBlock::Save(ISave* s) {
    uint32_t n = 0;
    s->BeginChunk(kLayoutChunk);
    int32_t count = NumParams();
    s->Write(&version, 4, &n);
    s->Write(&count, 4, &n);
    for (const Param& p : params) {
        int32_t type = p.desc.type, animatable = p.desc.animatable ? 1 : 0;
        s->Write(&type, 4, &n);
        s->Write(&p.desc.id, 4, &n);
        s->Write(&animatable, 4, &n);
    }
    s->EndChunk();
    for (const Param& p : params) {
        s->BeginChunk(kParamChunk);
        WriteValue(s, p.desc.type, p.value);
        uint32_t keys = static_cast<uint32_t>(p.keys.size());
        s->Write(&keys, 4, &n);
        for (const Key& k : p.keys) {
            s->Write(&k.time, 4, &n);
            WriteValue(s, p.desc.type, k.value);
        }
        s->EndChunk();
    }
    return IO_OK;
}

IOResult ParamBlock::Load(ILoad* l) {
    uint32_t n = 0;
    size_t next = 0;
    bool haveLayout = false;
    IOResult r = IO_OK;
    while ((r = l->OpenChunk()) == IO_OK) {
        // A second layout chunk, a parameter chunk ahead of the layout or an unknown chunk matches
        // neither branch and is closed unread.
        if (l->CurChunkID() == kLayoutChunk && !haveLayout) {
            int32_t count = 0;
            if (l->Read(&version, 4, &n) != IO_OK || l->Read(&count, 4, &n) != IO_OK) return IO_ERROR;
            // Each layout record takes 12 bytes: type, id and the animatable flag. The kMaxParams
            // test comes before the multiplication, which therefore stays at or below 786432 and
            // cannot overflow.
            if (count < 0 || count > kMaxParams || static_cast<uint32_t>(count) * 12u > l->CurChunkLength())
                return IO_ERROR;
            params.assign(count, Param{});
            for (Param& p : params) {
                int32_t type = 0, animatable = 0;
                if (l->Read(&type, 4, &n) != IO_OK || l->Read(&p.desc.id, 4, &n) != IO_OK ||
                    l->Read(&animatable, 4, &n) != IO_OK || !ValidType(static_cast<uint32_t>(type)))
                    return IO_ERROR;
                p.desc.type = static_cast<ParamType>(type);
                p.desc.animatable = animatable ? 1 : 0;
            }
            haveLayout = true;
        } else if (l->CurChunkID() == kParamChunk && haveLayout) {
            // Parameter chunks are matched by position, so one more than the layout declares is an
            // error.
            if (next >= params.size()) return IO_ERROR;
            Param& p = params[next++];
            if (ReadValue(l, p.desc.type, p.value) != IO_OK) return IO_ERROR;
            uint32_t keys = 0;
            if (l->Read(&keys, 4, &n) != IO_OK || keys > kMaxKeys) return IO_ERROR;
            // A key is a 4-byte time plus 4 bytes per component: 8 for a scalar, 16 for a point or
            // colour. Dividing the chunk length by this avoids the overflow that multiplying by
            // the key count could cause.
            uint32_t keyBytes = 4u * (1u + static_cast<uint32_t>(Components(p.desc.type)));
            if (keys > l->CurChunkLength() / keyBytes) return IO_ERROR;
            TimeValue last = TimeNegInfinity;
            for (uint32_t k = 0; k < keys; ++k) {
                Key key{};
                if (l->Read(&key.time, 4, &n) != IO_OK || ReadValue(l, p.desc.type, key.value) != IO_OK)
                    return IO_ERROR;
                // The infinities mark open intervals; no key stands at them.
                if (key.time == TimeNegInfinity || key.time == TimePosInfinity) return IO_ERROR;
                // Strictly rising times keep the keys searchable and the divisor in At above zero.
                if (k > 0 && key.time <= last) return IO_ERROR;
                last = key.time;
                p.keys.push_back(key);
            }
            // Set and CopyParam give keys only to animatable parameters; stored data has to obey
            // the same rule.
            if (!p.desc.animatable && !p.keys.empty()) return IO_ERROR;
        }
        l->CloseChunk();
    }
    // Success needs a clean end of the chunks, a layout and exactly one chunk for each parameter.
    if (r != IO_END || !haveLayout || next != params.size()) return IO_ERROR;
    return IO_OK;
}

}  // namespace

// An invalid index makes GetValue leave v alone, so the result is 0.
float IParamBlock::GetFloat(int i, TimeValue t) {
    float v = 0;
    Interval valid = ForeverInterval;
    GetValue(i, t, v, valid);
    return v;
}

int IParamBlock::GetInt(int i, TimeValue t) {
    int v = 0;
    Interval valid = ForeverInterval;
    GetValue(i, t, v, valid);
    return v;
}

Point3 IParamBlock::GetPoint3(int i, TimeValue t) {
    Point3 v;
    Interval valid = ForeverInterval;
    GetValue(i, t, v, valid);
    return v;
}

// A null desc is accepted only with a count of zero, where it is not read.
IParamBlock* CreateParameterBlock(const ParamBlockDescID* desc, int count, uint32_t version) {
    if (count < 0 || (count > 0 && !desc)) return nullptr;
    return new ParamBlock(desc, count, version);
}

// Loading creates blocks through the host's own class table.
IParamBlock* NewEmptyParameterBlock() {
    return new ParamBlock();
}

// Keeps the target's alive token because proc runs later, when the target may be gone.
ParamBlockPLCB::ParamBlockPLCB(ParamVersionDesc*, int, ParamVersionDesc* cur, ReferenceTarget* t, int r)
    : current(cur), target(t), targetAlive(t ? t->AliveToken() : nullptr), refNum(r) {}

void ParamBlockPLCB::proc(ILoad*) {
    // The token is null when target is null, so target must be tested before the token is
    // dereferenced.
    if (!target || !*targetAlive || !current) return;
    auto* old = dynamic_cast<IParamBlock*>(target->GetReference(refNum));
    bool sameLayout = old && old->GetVersion() == current->version && old->NumParams() == current->count;
    // Layouts match only if type, id and animatable agree at every position; the loop stops at the
    // first difference.
    for (int i = 0; sameLayout && i < current->count; ++i) {
        const ParamBlockDescID* d = old->GetDesc(i);
        sameLayout = d->type == current->desc[i].type && d->id == current->desc[i].id &&
                     d->animatable == current->desc[i].animatable;
    }
    if (sameLayout) return;
    IParamBlock* block = CreateParameterBlock(current->desc, current->count, current->version);
    if (old) {
        for (int i = 0; i < current->count; ++i) {
            // Matching by id lets parameters move between layouts. With old ids 1, 2, 3 and new
            // ids 3, 5, new parameter 0 copies old index 2, while parameter 1 finds no match and
            // stays zero.
            int from = old->IndexOfId(current->desc[i].id);
            if (from >= 0) block->CopyParam(i, old, from);
        }
    }
    // Comes after the copying because replacing the reference can delete the old block.
    target->ReplaceReference(refNum, block);
}
