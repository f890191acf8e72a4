/*
 * Keeps time-sorted note keys and moves whole sets of tracks to and from a chunk stream. Save
 * writes a track count, then for each track a key count and its time and text pairs; Load reads
 * the same order back through AddKey, so loaded keys end up sorted whatever order they were stored
 * in. The node methods expose the tracks by index.
 */
#include "notetrack.h"

#include <algorithm>

#include "inode.h"

// upper_bound puts a key after those with an equal time, so duplicates are kept in the order they
// were added: with keys at 0, 10 and 10, another 10 goes to index 3.
void NoteTrack::AddKey(TimeValue time, const char* note) {
    auto at = std::upper_bound(keys.begin(), keys.end(), time,
                               [](TimeValue t, const NoteKey& k) { return t < k.time; });
    keys.insert(at, NoteKey{time, CStr(note)});
}

IOResult NoteTrack::Save(ISave* s, const std::vector<NoteTrack>& tracks) {
    uint32_t n = 0;
    uint32_t count = static_cast<uint32_t>(tracks.size());
    if (s->Write(&count, 4, &n) != IO_OK) return IO_ERROR;
    for (const NoteTrack& track : tracks) {
        uint32_t keys = static_cast<uint32_t>(track.keys.size());
        if (s->Write(&keys, 4, &n) != IO_OK) return IO_ERROR;
        for (const NoteKey& k : track.keys)
            if (s->Write(&k.time, 4, &n) != IO_OK || s->WriteCString(k.note) != IO_OK) return IO_ERROR;
    }
    return IO_OK;
}

IOResult NoteTrack::Load(ILoad* l, std::vector<NoteTrack>& tracks) {
    // Every count is bounded by the bytes the chunk holds: a track or key takes at least 4.
    const uint32_t limit = l->CurChunkLength() / 4;
    uint32_t n = 0, count = 0;
    if (l->Read(&count, 4, &n) != IO_OK || count > limit) return IO_ERROR;
    // Tracks are built in a local vector and moved out at the end, so a failed read leaves the
    // caller's tracks unchanged.
    std::vector<NoteTrack> loaded(count);
    for (NoteTrack& track : loaded) {
        uint32_t keys = 0;
        if (l->Read(&keys, 4, &n) != IO_OK || keys > limit) return IO_ERROR;
        for (uint32_t i = 0; i < keys; ++i) {
            TimeValue time = 0;
            char* text = nullptr;
            if (l->Read(&time, 4, &n) != IO_OK || l->ReadCString(&text) != IO_OK) return IO_ERROR;
            track.AddKey(time, text);
        }
    }
    tracks = std::move(loaded);
    return IO_OK;
}

int INode::NumNoteTracks() const { return static_cast<int>(noteTracks.Get().size()); }

NoteTrack* INode::GetNoteTrack(int i) { return i >= 0 && i < NumNoteTracks() ? &noteTracks.Edit()[i] : nullptr; }

void INode::AddNoteTrack(const NoteTrack& track) { noteTracks.Edit().push_back(track); }

// Looks at transform keys alone; note keys do not make a node animated.
int INode::IsAnimated() { return transform.KeyCount() > 0 ? 1 : 0; }
