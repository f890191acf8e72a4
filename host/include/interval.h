// A validity interval of ticks, both ends included. The empty interval has both ends at
// TimeNegInfinity (NeverInterval); intersecting disjoint intervals gives that empty interval.
#pragma once

#include "hostapi.h"
#include "timevalue.h"

// Holds a range of ticks as two plain ends and tests whether a tick or another range lies inside
// it. Validities combine through operator&, which operator&= reuses.
class HOST_API Interval {
public:
    constexpr Interval() : start(TimeNegInfinity), end(TimeNegInfinity) {}
    constexpr Interval(TimeValue s, TimeValue e) : start(s), end(e) {}

    constexpr TimeValue Start() const { return start; }
    constexpr TimeValue End() const { return end; }
    void Set(TimeValue s, TimeValue e) { start = s; end = e; }
    void SetStart(TimeValue s) { start = s; }
    void SetEnd(TimeValue e) { end = e; }
    void SetInfinite() { Set(TimeNegInfinity, TimePosInfinity); }
    void SetEmpty() { Set(TimeNegInfinity, TimeNegInfinity); }
    void SetInstant(TimeValue t) { Set(t, t); }

    constexpr bool Empty() const { return start == TimeNegInfinity && end == TimeNegInfinity; }
    // Without the Empty test, TimeNegInfinity would count as inside the empty interval, whose two
    // ends equal it.
    constexpr bool InInterval(TimeValue t) const { return !Empty() && start <= t && t <= end; }
    constexpr bool InInterval(const Interval& i) const {
        return !Empty() && !i.Empty() && start <= i.start && i.end <= end;
    }

    constexpr Interval operator&(const Interval& i) const {
        if (Empty() || i.Empty())
            return Interval();
        // The overlap runs from the later start to the earlier end: [0, 100] and [50, 200] give
        // [50, 100]; [0, 10] and [20, 30] give 20 and 10, out of order, hence empty.
        TimeValue s = start > i.start ? start : i.start;
        TimeValue e = end < i.end ? end : i.end;
        return s <= e ? Interval(s, e) : Interval();
    }
    Interval& operator&=(const Interval& i) { return *this = *this & i; }
    constexpr bool operator==(const Interval& i) const = default;

private:
    TimeValue start;
    TimeValue end;
};

// A starting value for accumulating with operator&=, as it narrows nothing.
inline constexpr Interval ForeverInterval(TimeNegInfinity, TimePosInfinity);
inline constexpr Interval NeverInterval(TimeNegInfinity, TimeNegInfinity);
