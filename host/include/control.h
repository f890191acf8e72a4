// Animation tracks: a controller keeps one value over time, as a static value or as keys at
// ticks, and is set through SetControllerValue (time, value, commit, absolute). The node's
// transform has separate position, rotation and scale tracks; visibility, a camera's field of view
// and a light's colour are tracks of their own.
//
// Stand-in choices:
// - Every track interpolates linearly between keys (rotations along the shorter arc) and holds
//   the end key's value outside them. A read is valid forever without keys, up to the first key
//   before it, from the last key after it, and only at its instant between keys.
// - A value set while animating at a time other than 0, or once the track has keys while
//   animating, makes or replaces the key at that time (the first key adds one at 0 with the value
//   before it); set with animation off it moves every key by the change, like a parameter.
// - SetControllerValue with the absolute flag takes the value itself; without it an increment on
//   the value at that time (after the last key: on the previous key): a position or colour is
//   added, a scale's factors are multiplied, a rotation takes an AngAxis that turns on from it.
//   The commit flag is accepted and ignored: the stand-in has no interactive pending value.
// - A rotation track speaks the host's track convention (as AngAxisFromQ gives angles): the
//   quaternion given or read is the turn clockwise about its axis, the inverse of the rotation
//   the node's matrix makes.
// - KeyCount is the number of keys; a controller that cannot have keys gives -1.
// - A track made a TCB controller (SetClassID with one of the TCB ids) keeps tension, continuity,
//   bias, ease to and ease from with each key (all 0 for a new key) and offers them through its
//   key interface (GetInterface(I_KEYCONTROL)); other tracks offer none. Between keys a TCB track
//   follows Kochanek-Bartels tangents (tension, continuity and bias -1..1; all 0 is Catmull-Rom),
//   end keys taking the chord to their one neighbour; rotations and a scale's axes still turn
//   along the shorter arc. The ease values are kept and given back, not applied.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "animate.h"
#include "classid.h"
#include "color.h"
#include "hostapi.h"
#include "interval.h"
#include "point3.h"
#include "quat.h"
#include "timevalue.h"

inline constexpr Class_ID PRSControlClassID(0x2005, 0);  // the node's transform controller
inline constexpr Class_ID PositionTrackClassID(0x1101, 0);
inline constexpr Class_ID RotationTrackClassID(0x1102, 0);
inline constexpr Class_ID ScaleTrackClassID(0x1103, 0);
inline constexpr Class_ID FloatTrackClassID(0x1104, 0);
inline constexpr Class_ID ColorTrackClassID(0x1105, 0);
inline constexpr Class_ID TCBPositionClassID(0x442311, 0);
inline constexpr Class_ID TCBRotationClassID(0x442312, 0);
inline constexpr Class_ID TCBScaleClassID(0x442313, 0);
inline constexpr Class_ID TCBFloatClassID(0x442314, 0);
inline constexpr Class_ID TCBPoint3ClassID(0x442315, 0);  // also colours
inline constexpr unsigned long I_KEYCONTROL = 0x1060;

inline constexpr bool IsTCBController(Class_ID id) {
    return id == TCBPositionClassID || id == TCBRotationClassID || id == TCBScaleClassID || id == TCBFloatClassID ||
           id == TCBPoint3ClassID;
}

// The spline parameters of one TCB key.
struct TCBParams {
    float tension = 0.0f;
    float continuity = 0.0f;
    float bias = 0.0f;
    float easeTo = 0.0f;
    float easeFrom = 0.0f;
    bool operator==(const TCBParams& other) const = default;
};

// A key as the key interface gives it: T is the track's value type (a rotation in the track
// convention, as GetControllerValue gives it).
template <class T>
struct TCBKey {
    TimeValue time = 0;
    TCBParams tcb;
    T value{};
};

// The key interface of a keyed controller: its keys one by one, in time order.
class HOST_API IKeyControl {
public:
    virtual ~IKeyControl() = default;
    virtual int KeyInterfaceCount() const = 0;
    // key points at a TCBKey of the track's type; false for an index outside the keys.
    virtual bool KeyInterfaceGetKey(int i, void* key) const = 0;
    // Adds the key, or replaces the one at its time.
    virtual void KeyInterfaceSetKey(const void* key) = 0;
};

// A scale: the factors s along the axes that the rotation q turns to (identity: the node's own).
class HOST_API ScaleValue {
public:
    Point3 s{1.0f, 1.0f, 1.0f};
    Quat q;

    ScaleValue() = default;
    explicit ScaleValue(const Point3& factors, const Quat& axes = Quat()) : s(factors), q(axes) {}
    bool operator==(const ScaleValue& other) const = default;
};

// The angle and axis that turn p into q: p * Quat(AngAxis(axis, angle)) equals q. The angle lies
// in 0..pi (the shorter turn); p or q of zero length gives the angle 0.
HOST_API void QangAxis(const Quat& p, const Quat& q, float& angle, Point3& axis);

class HOST_API Control {
public:
    virtual ~Control();
    virtual Class_ID ClassID() const = 0;
    virtual int KeyCount() const = 0;
    virtual TimeValue KeyTime(int i) const = 0;
    // value points at the track's type: Point3, Quat, ScaleValue, float or Color.
    virtual void GetControllerValue(TimeValue t, void* value, Interval* valid = nullptr) const = 0;
    // value points at the track's type; a rotation without the absolute flag at an AngAxis.
    virtual void SetControllerValue(TimeValue t, const void* value, int commit, int absolute) = 0;
    // The controller's interface of that id (I_KEYCONTROL: IKeyControl), null when it has none.
    virtual void* GetInterface(unsigned long) { return nullptr; }
};

// How a track's values interpolate, shift and take increments.
template <class T>
struct TrackValue {
    using Increment = T;
    static T Lerp(const T& a, const T& b, float u) { return a + (b - a) * u; }
    static T Shift(const T& key, const T& now, const T& target) { return key + (target - now); }
    static T Apply(const T& value, const Increment& d) { return value + d; }
    // The curve from a to b leaving a along out and reaching b along in.
    static T Hermite(const T& a, const T& b, const T& out, const T& in, float u) {
        const float u2 = u * u, u3 = u2 * u;
        return a * (2 * u3 - 3 * u2 + 1) + out * (u3 - 2 * u2 + u) + b * (-2 * u3 + 3 * u2) + in * (u3 - u2);
    }
    static T Chord(const T& from, const T& to) { return to - from; }
    static T Tangent(const T& before, const T& after, float wBefore, float wAfter) {
        return before * wBefore + after * wAfter;
    }
};

template <>
struct TrackValue<Quat> {
    using Increment = AngAxis;
    static Quat Lerp(const Quat& a, const Quat& b, float u) { return Slerp(a, b, u); }
    static Quat Shift(const Quat& key, const Quat& now, const Quat& target) { return key * (now.Inverse() * target); }
    static Quat Apply(const Quat& value, const AngAxis& d) { return Quat(d).Conjugate() * value; }
    static Quat Hermite(const Quat& a, const Quat& b, const Quat&, const Quat&, float u) { return Slerp(a, b, u); }
    static Quat Chord(const Quat&, const Quat&) { return Quat(); }
    static Quat Tangent(const Quat&, const Quat&, float, float) { return Quat(); }
};

template <>
struct TrackValue<ScaleValue> {
    using Increment = ScaleValue;
    static ScaleValue Lerp(const ScaleValue& a, const ScaleValue& b, float u) {
        return ScaleValue(a.s + (b.s - a.s) * u, Slerp(a.q, b.q, u));
    }
    static ScaleValue Shift(const ScaleValue& key, const ScaleValue& now, const ScaleValue& target) {
        return ScaleValue(key.s + (target.s - now.s), target.q);
    }
    static ScaleValue Apply(const ScaleValue& value, const ScaleValue& d) {
        return ScaleValue(Point3(value.s.x * d.s.x, value.s.y * d.s.y, value.s.z * d.s.z), value.q * d.q);
    }
    static ScaleValue Hermite(const ScaleValue& a, const ScaleValue& b, const ScaleValue& out, const ScaleValue& in,
                              float u) {
        return ScaleValue(TrackValue<Point3>::Hermite(a.s, b.s, out.s, in.s, u), Slerp(a.q, b.q, u));
    }
    static ScaleValue Chord(const ScaleValue& from, const ScaleValue& to) { return ScaleValue(to.s - from.s); }
    static ScaleValue Tangent(const ScaleValue& before, const ScaleValue& after, float wBefore, float wAfter) {
        return ScaleValue(before.s * wBefore + after.s * wAfter);
    }
};

// A list that most of its owners never fill (a track's keys, a node's note tracks), held apart:
// empty, it costs one pointer.
template <class K>
class RareList {
public:
    RareList() = default;
    RareList(const RareList& other) : held(Copy(other)) {}
    RareList(RareList&&) noexcept = default;
    RareList& operator=(const RareList& other) {
        if (this != &other) held = Copy(other);
        return *this;
    }
    RareList& operator=(RareList&&) noexcept = default;
    RareList& operator=(std::vector<K> items) {
        held = items.empty() ? nullptr : std::make_unique<std::vector<K>>(std::move(items));
        return *this;
    }
    const std::vector<K>& Get() const {
        static const std::vector<K> none;
        return held ? *held : none;
    }
    std::vector<K>& Edit() {
        if (!held) held = std::make_unique<std::vector<K>>();
        return *held;
    }

private:
    static std::unique_ptr<std::vector<K>> Copy(const RareList& other) {
        return other.Get().empty() ? nullptr : std::make_unique<std::vector<K>>(*other.held);
    }
    std::unique_ptr<std::vector<K>> held;
};

// A keyed track of one value type. Rotation tracks keep the matrix's rotation inside and turn it
// at SetControllerValue and GetControllerValue (see above).
template <class T>
class Track : public Control, public IKeyControl {
public:
    struct Key {
        TimeValue time;
        T value;
        TCBParams tcb = TCBParams();
    };

    explicit Track(Class_ID id, const T& initial = T()) : id(id), value(initial) {}

    Class_ID ClassID() const override { return id; }
    // Another controller class for the same keys (a TCB id makes the track a TCB controller).
    void SetClassID(Class_ID other) { id = other; }
    bool IsTCB() const { return IsTCBController(id); }
    void* GetInterface(unsigned long which) override {
        return which == I_KEYCONTROL && IsTCB() ? static_cast<IKeyControl*>(this) : nullptr;
    }
    int KeyInterfaceCount() const override { return KeyCount(); }
    bool KeyInterfaceGetKey(int i, void* out) const override {
        if (i < 0 || i >= KeyCount()) return false;
        const Key& k = keys.Get()[i];
        *static_cast<TCBKey<T>*>(out) = TCBKey<T>{k.time, k.tcb, Outside(k.value)};
        return true;
    }
    void KeyInterfaceSetKey(const void* in) override {
        const auto& k = *static_cast<const TCBKey<T>*>(in);
        SetKey(k.time, Inside(k.value));
        KeyAt(k.time)->tcb = k.tcb;
    }
    int KeyCount() const override { return static_cast<int>(keys.Get().size()); }
    TimeValue KeyTime(int i) const override { return i >= 0 && i < KeyCount() ? keys.Get()[i].time : 0; }

    T Value(TimeValue t, Interval* valid = nullptr) const {
        const std::vector<Key>& all = keys.Get();
        if (all.empty()) return value;
        if (t <= all.front().time) {
            if (valid) *valid &= Interval(TimeNegInfinity, all.front().time);
            return all.front().value;
        }
        if (t >= all.back().time) {
            if (valid) *valid &= Interval(all.back().time, TimePosInfinity);
            return all.back().value;
        }
        if (valid) *valid &= Interval(t, t);
        auto after =
            std::upper_bound(all.begin(), all.end(), t, [](TimeValue tv, const Key& k) { return tv < k.time; });
        const Key& a = *(after - 1);
        const Key& b = *after;
        const float u = static_cast<float>(static_cast<double>(t - a.time) / static_cast<double>(b.time - a.time));
        if (!IsTCB()) return TrackValue<T>::Lerp(a.value, b.value, u);
        const size_t i = static_cast<size_t>(after - all.begin()) - 1;
        return TrackValue<T>::Hermite(a.value, b.value, Tangent(all, i, true), Tangent(all, i + 1, false), u);
    }

    void Set(TimeValue t, const T& v, int animating) {
        const bool keyed = !keys.Get().empty();
        if (animating && (t != 0 || keyed)) {
            if (!keyed) keys.Edit().push_back(Key{0, value});
            SetKey(t, v);
            return;
        }
        if (!keyed) {
            value = v;
            return;
        }
        const T now = Value(t);
        for (Key& k : keys.Edit()) k.value = TrackValue<T>::Shift(k.value, now, v);
    }

    // A key at t whatever the animate mode.
    void SetKey(TimeValue t, const T& v) {
        if (Key* at = KeyAt(t)) {
            at->value = v;
            return;
        }
        std::vector<Key>& edited = keys.Edit();
        edited.insert(std::lower_bound(edited.begin(), edited.end(), t, Before), Key{t, v});
    }

    void GetControllerValue(TimeValue t, void* out, Interval* valid = nullptr) const override {
        *static_cast<T*>(out) = Outside(Value(t, valid));
    }
    void SetControllerValue(TimeValue t, const void* in, int, int absolute) override {
        const T v = absolute
                        ? Inside(*static_cast<const T*>(in))
                        : TrackValue<T>::Apply(Value(t), *static_cast<const typename TrackValue<T>::Increment*>(in));
        Set(t, v, Animating());
    }

    const T& Static() const { return value; }
    const std::vector<Key>& Keys() const { return keys.Get(); }
    // The whole track at once (as loaded); keys in time order.
    void Assign(const T& staticValue, std::vector<Key> ordered) {
        value = staticValue;
        keys = std::move(ordered);
    }

    // The spline parameters of every key, in order (as loaded); false unless one per key.
    bool AssignTCB(const std::vector<TCBParams>& params) {
        if (params.size() != keys.Get().size()) return false;
        for (size_t i = 0; i < params.size(); ++i) keys.Edit()[i].tcb = params[i];
        return true;
    }

private:
    static bool Before(const Key& k, TimeValue tv) { return k.time < tv; }
    Key* KeyAt(TimeValue t) {
        if (keys.Get().empty()) return nullptr;
        std::vector<Key>& edited = keys.Edit();
        auto at = std::lower_bound(edited.begin(), edited.end(), t, Before);
        return at != edited.end() && at->time == t ? &*at : nullptr;
    }
    // Key i's tangent leaving it (out) or reaching it: Kochanek-Bartels over its neighbours'
    // chords, each chord measured over the segment the tangent belongs to.
    static T Tangent(const std::vector<Key>& all, size_t i, bool out) {
        const Key& k = all[i];
        const bool first = i == 0, last = i + 1 == all.size();
        const T before =
            first ? TrackValue<T>::Chord(k.value, all[i + 1].value) : TrackValue<T>::Chord(all[i - 1].value, k.value);
        const T after = last ? before : TrackValue<T>::Chord(k.value, all[i + 1].value);
        const T& b = first ? after : before;
        const float tn = 1.0f - k.tcb.tension, c = k.tcb.continuity, bias = k.tcb.bias;
        float wBefore = out ? tn * (1 + c) * (1 + bias) / 2 : tn * (1 - c) * (1 + bias) / 2;
        float wAfter = out ? tn * (1 - c) * (1 - bias) / 2 : tn * (1 + c) * (1 - bias) / 2;
        if (!first && !last) {
            const double dBefore = all[i].time - all[i - 1].time, dAfter = all[i + 1].time - all[i].time;
            const float scale = static_cast<float>(2.0 * (out ? dAfter : dBefore) / (dBefore + dAfter));
            wBefore *= scale;
            wAfter *= scale;
        }
        return TrackValue<T>::Tangent(b, after, wBefore, wAfter);
    }
    static T Inside(const T& v) { return v; }
    static T Outside(const T& v) { return v; }
    Class_ID id;
    T value;
    RareList<Key> keys;
};

template <>
inline Quat Track<Quat>::Inside(const Quat& v) {
    return v.Conjugate();
}
template <>
inline Quat Track<Quat>::Outside(const Quat& v) {
    return v.Conjugate();
}

using PositionTrack = Track<Point3>;
using RotationTrack = Track<Quat>;
using ScaleTrack = Track<ScaleValue>;
using FloatTrack = Track<float>;
using ColorTrack = Track<Color>;
