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
#pragma once

#include <algorithm>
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
};

// How a track's values interpolate, shift and take increments.
template <class T>
struct TrackValue {
    using Increment = T;
    static T Lerp(const T& a, const T& b, float u) { return a + (b - a) * u; }
    static T Shift(const T& key, const T& now, const T& target) { return key + (target - now); }
    static T Apply(const T& value, const Increment& d) { return value + d; }
};

template <>
struct TrackValue<Quat> {
    using Increment = AngAxis;
    static Quat Lerp(const Quat& a, const Quat& b, float u) { return Slerp(a, b, u); }
    static Quat Shift(const Quat& key, const Quat& now, const Quat& target) { return key * (now.Inverse() * target); }
    static Quat Apply(const Quat& value, const AngAxis& d) { return Quat(d).Conjugate() * value; }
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
};

// A keyed track of one value type. Rotation tracks keep the matrix's rotation inside and turn it
// at SetControllerValue and GetControllerValue (see above).
template <class T>
class Track : public Control {
public:
    struct Key {
        TimeValue time;
        T value;
    };

    explicit Track(Class_ID id, const T& initial = T()) : id(id), value(initial) {}

    Class_ID ClassID() const override { return id; }
    int KeyCount() const override { return static_cast<int>(keys.size()); }
    TimeValue KeyTime(int i) const override { return i >= 0 && i < KeyCount() ? keys[i].time : 0; }

    T Value(TimeValue t, Interval* valid = nullptr) const {
        if (keys.empty()) return value;
        if (t <= keys.front().time) {
            if (valid) *valid &= Interval(TimeNegInfinity, keys.front().time);
            return keys.front().value;
        }
        if (t >= keys.back().time) {
            if (valid) *valid &= Interval(keys.back().time, TimePosInfinity);
            return keys.back().value;
        }
        if (valid) *valid &= Interval(t, t);
        auto after =
            std::upper_bound(keys.begin(), keys.end(), t, [](TimeValue tv, const Key& k) { return tv < k.time; });
        const Key& a = *(after - 1);
        const Key& b = *after;
        const float u = static_cast<float>(static_cast<double>(t - a.time) / static_cast<double>(b.time - a.time));
        return TrackValue<T>::Lerp(a.value, b.value, u);
    }

    void Set(TimeValue t, const T& v, int animating) {
        if (animating && (t != 0 || !keys.empty())) {
            if (keys.empty()) keys.push_back(Key{0, value});
            SetKey(t, v);
            return;
        }
        if (keys.empty()) {
            value = v;
            return;
        }
        const T now = Value(t);
        for (Key& k : keys) k.value = TrackValue<T>::Shift(k.value, now, v);
    }

    // A key at t whatever the animate mode.
    void SetKey(TimeValue t, const T& v) {
        auto at = std::lower_bound(keys.begin(), keys.end(), t, [](const Key& k, TimeValue tv) { return k.time < tv; });
        if (at != keys.end() && at->time == t)
            at->value = v;
        else
            keys.insert(at, Key{t, v});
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
    const std::vector<Key>& Keys() const { return keys; }
    // The whole track at once (as loaded); keys in time order.
    void Assign(const T& staticValue, std::vector<Key> ordered) {
        value = staticValue;
        keys = std::move(ordered);
    }

private:
    static T Inside(const T& v) { return v; }
    static T Outside(const T& v) { return v; }
    Class_ID id;
    T value;
    std::vector<Key> keys;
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
