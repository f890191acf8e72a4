// The rule that keeps overall height H, riser height r and riser count n of a stair consistent.
// The pinned value (StepHeightType: 0 overall, 1 riser height, 2 riser count) is the one the
// user cannot edit; a change of another decides which of the remaining two follows.
#pragma once

enum class RiseEdit { Overall, RiserHeight, RiserCount };

struct Rise {
    float H;
    float r;
    int n;
};

// Which values the reconciliation sets, and their new values in rise.
struct RiseChange {
    Rise rise;
    bool setH = false;
    bool setR = false;
    bool setN = false;
};

// A derived count: floor(H / r + 0.5) when r is not 0, else n as it is, then limited to
// minRisers to 512. Stairs of two flights need at least 4 risers, the others 3.
int DeriveRiserCount(float H, float r, int n, int minRisers);

RiseChange ReconcileRise(int heightType, RiseEdit edited, Rise rise, int minRisers);
// A pin pressed (newType) while previousType was pinned; H is taken by its absolute value when
// absoluteHeight is set.
RiseChange ReconcilePin(int previousType, int newType, Rise rise, int minRisers, bool absoluteHeight);
