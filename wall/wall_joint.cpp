/*
 * Looks up a joint's section ids and shifts them, or its point index, in place.
 */
#include "wall_joint.h"

#include <algorithm>

bool WallJoint::JointHasSection(int section) const {
    return std::find(sectionIds.begin(), sectionIds.end(), section) != sectionIds.end();
}

void WallJoint::RenumberJoint(int value, int mode) {
    switch (mode) {
    case 0:
        for (int& id : sectionIds) id += value;
        break;
    case 1:
        point += value;
        break;
    case 2:
        // With value 3, ids 2, 3 and 5 become 2, 3 and 4; an id equal to the value stays.
        for (int& id : sectionIds)
            if (id > value) --id;
        break;
    default:
        break;
    }
}
