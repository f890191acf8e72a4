// Note tracks: texts a user pins to times of a node's animation.
//
// Stand-in choices: a node keeps copies of its note tracks (AddNoteTrack); keys stay sorted
// by time, a key added at the time of another goes after it. The tracks are saved with the node.
#pragma once

#include <vector>

#include "cstr.h"
#include "hostapi.h"
#include "ioapi.h"
#include "timevalue.h"

struct HOST_API NoteKey {
    TimeValue time = 0;
    CStr note;
};

class HOST_API NoteTrack {
public:
    int NumKeys() const { return static_cast<int>(keys.size()); }
    const NoteKey* GetKey(int i) const { return i >= 0 && i < NumKeys() ? &keys[i] : nullptr; }
    void AddKey(TimeValue time, const char* note);

    // The tracks as one chunk's data; Load refuses bad counts and replaces nothing on failure.
    static IOResult Save(ISave* s, const std::vector<NoteTrack>& tracks);
    static IOResult Load(ILoad* l, std::vector<NoteTrack>& tracks);

private:
    std::vector<NoteKey> keys;
};
