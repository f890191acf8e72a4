/*
 * Stores one validity interval per channel, initially forever; updates to an out-of-range channel
 * are ignored and queries return NeverInterval.
 */
#include "object.h"

Object::Object() {
    for (Interval& v : channelValid) v = ForeverInterval;
}

void Object::UpdateValidity(int channel, Interval valid) {
    if (channel >= 0 && channel < NUM_OBJ_CHANS) channelValid[channel] = valid;
}

Interval Object::ChannelValidity(TimeValue, int channel) {
    return channel >= 0 && channel < NUM_OBJ_CHANS ? channelValid[channel] : NeverInterval;
}
