/*
 * Holds the imported materials and bitmap maps, their scene chunks, and a list of those alive.
 * Constructing one appends it to the list, destroying it takes it out, and the list deletes what
 * remains at exit. The save methods write a name chunk followed by value chunks; the load methods
 * pass their chunks through one shared loop and ignore ids they don't know. Map channels of a
 * standard material are allocated only when something needs them, and the getters answer with
 * defaults until then.
 */
#include "material.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

#include "valuechunk.h"

namespace {

// Every material and map alive, in the order they were made, linked through the materials
// themselves so that joining and leaving cost no allocation; what is left at exit is freed then.
struct MaterialStore {
    MtlBase* first = nullptr;
    MtlBase* last = nullptr;
    // Each delete runs ~MtlBase, which unlinks the object and moves last one step back; that is
    // what ends the loop. Materials therefore have to be allocated with new if they can live until
    // exit.
    ~MaterialStore() {
        while (last) delete last;
    }
};

// Built on first use, so a material constructed during static initialisation still finds a ready
// list.
MaterialStore& Store() {
    static MaterialStore store;
    return store;
}

constexpr uint16_t kName = 0x0001;
constexpr uint16_t kValues = 0x0100;
// The same number as kValues and kFileName. They don't clash, because the meaning of an id is
// decided by the Load method that reads it.
constexpr uint16_t kSubCount = 0x0100;
constexpr uint16_t kFileName = 0x0100;
constexpr uint16_t kUVGen = 0x0110;
constexpr uint16_t kUVPlacement = 0x0111;
// Sub-material slots a loaded multi-material may ask for, as many as an item may reference.
constexpr int32_t kMaxSubs = 1 << 16;

struct StoredColour {
    float rgb[3];
};

// Stored as raw bytes: field order, sizes and the channel count are part of the file format.
struct StoredStdMat {
    int32_t option;
    StoredColour ambient, diffuse, specular;
    float shininess, shininessStrength, opacity, selfIllumination;
    int32_t activeChannel;
    float amounts[StdMat::kChannels];
    int32_t enabled[StdMat::kChannels];
};

StoredColour Stored(const Color& c) {
    return {{c.r, c.g, c.b}};
}
Color Loaded(const StoredColour& c) {
    return Color(c.rgb[0], c.rgb[1], c.rgb[2]);
}

bool Finite(const float* v, int n) {
    return std::all_of(v, v + n, [](float x) { return std::isfinite(x); });
}

IOResult WriteTextChunk(ISave* s, uint16_t id, const std::string& text) {
    // The chunk is ended even when the write fails, so begin and end stay paired; the write's
    // result is returned afterwards.
    s->BeginChunk(id);
    IOResult r = s->WriteCString(text.c_str());
    s->EndChunk();
    return r;
}

bool ReadTextChunk(ILoad* l, std::string* text) {
    char* read = nullptr;
    // On failure the caller's string keeps its earlier content.
    if (l->ReadCString(&read) != IO_OK || !read) return false;
    *text = read;
    return true;
}

// Reads every chunk of an item's data through one (returning false refuses the file).
template <class Each>
IOResult ReadChunks(ILoad* l, Each each) {
    IOResult r;
    while ((r = l->OpenChunk()) == IO_OK) {
        bool ok = each(l->CurChunkID());
        // Closed before the verdict is looked at, so a refused chunk is not left open. An id that
        // the callback accepts without reading is skipped this way.
        l->CloseChunk();
        if (!ok) return IO_ERROR;
    }
    // Only a regular end of the data counts as success; another result from OpenChunk is an error.
    return r == IO_END ? IO_OK : IO_ERROR;
}

}  // namespace

MtlBase::MtlBase() {
    MaterialStore& store = Store();
    // Appends at the end. In an empty list there is no predecessor, so first is set instead of a
    // neighbour's link.
    storedBefore = store.last;
    (storedBefore ? storedBefore->storedAfter : store.first) = this;
    store.last = this;
}

// Joins the two neighbours, or moves first or last where there is none. Taking B out of A, B, C
// makes A point forward to C and C point back to A. No search is needed, because the links are in
// the object.
MtlBase::~MtlBase() {
    MaterialStore& store = Store();
    (storedBefore ? storedBefore->storedAfter : store.first) = storedAfter;
    (storedAfter ? storedAfter->storedBefore : store.last) = storedBefore;
}

IOResult MtlBase::SaveName(ISave* s) {
    return WriteTextChunk(s, kName, name);
}

// Allocates the channel block on first need, so a material without maps carries only an empty
// pointer.
StdMat::Channels& StdMat::MadeChannels() {
    if (!channels) channels = std::make_unique<Channels>();
    return *channels;
}

void StdMat::SetReference(int i, RefTargetHandle target) {
    // Clearing a slot when there are no channels would change nothing, so it allocates nothing. A
    // target that is not a Texmap becomes null through the cast and empties the slot.
    if (Valid(i) && (target || channels)) MadeChannels().maps[i] = dynamic_cast<Texmap*>(target);
}

IOResult StdMat::Save(ISave* s) {
    StoredStdMat v{option,
                   Stored(ambient),
                   Stored(diffuse),
                   Stored(specular),
                   shininess,
                   shininessStrength,
                   opacity,
                   selfIllumination,
                   activeChannel,
                   {},
                   {}};
    // Stands in when the material has no channel block, so the file gets the default amounts and
    // switches, and saving does not allocate one in the material.
    const Channels none;
    const Channels& c = channels ? *channels : none;
    std::copy(std::begin(c.amounts), std::end(c.amounts), v.amounts);
    std::copy(std::begin(c.enabled), std::end(c.enabled), v.enabled);
    if (SaveName(s) != IO_OK) return IO_ERROR;
    return WriteValueChunk(s, kValues, &v, sizeof v);
}

IOResult StdMat::Load(ILoad* l) {
    std::string text = GetName();
    // Tells a file with only a name from one with values; without it the zeroed struct would
    // overwrite the material's colours and opacity.
    bool haveValues = false;
    StoredStdMat v{};
    IOResult r = ReadChunks(l, [&](uint16_t id) {
        if (id == kName) return ReadTextChunk(l, &text);
        if (id == kValues) return haveValues = ReadValueChunk(l, &v, sizeof v);
        return true;
    });
    if (r != IO_OK) return IO_ERROR;
    SetName(text.c_str());
    if (!haveValues) return IO_OK;
    const StoredColour* colours[] = {&v.ambient, &v.diffuse, &v.specular};
    for (const StoredColour* c : colours)
        if (!Finite(c->rgb, 3)) return IO_ERROR;
    const float scalars[] = {v.shininess, v.shininessStrength, v.opacity, v.selfIllumination};
    if (!Finite(scalars, 4) || !Finite(v.amounts, kChannels)) return IO_ERROR;
    option = v.option;
    ambient = Loaded(v.ambient);
    diffuse = Loaded(v.diffuse);
    specular = Loaded(v.specular);
    shininess = v.shininess;
    shininessStrength = v.shininessStrength;
    opacity = v.opacity;
    selfIllumination = v.selfIllumination;
    activeChannel = v.activeChannel;
    const Channels none;
    // Default amounts and no enabled channel mean that the block would carry no information, so a
    // material without one stays without it.
    const bool plain = std::equal(std::begin(v.amounts), std::end(v.amounts), std::begin(none.amounts)) &&
                       std::none_of(std::begin(v.enabled), std::end(v.enabled), [](int32_t on) { return on != 0; });
    // An existing block can't be skipped: its old amounts and switches have to be overwritten even
    // when the loaded ones are plain.
    if (plain && !channels) return IO_OK;
    Channels& c = MadeChannels();
    std::copy(std::begin(v.amounts), std::end(v.amounts), c.amounts);
    // Any nonzero switch from the file is stored as 1, the same rule as in EnableMapChannel.
    for (int i = 0; i < kChannels; ++i) c.enabled[i] = v.enabled[i] ? 1 : 0;
    return IO_OK;
}

void StdMat::SetMapChannelActive(int channel) {
    if (Valid(channel)) activeChannel = channel;
}

void StdMat::SetSubTexmap(int channel, Texmap* map) {
    if (Valid(channel) && (map || channels)) MadeChannels().maps[channel] = map;
}

void StdMat::SetTexmapAmount(int channel, float amount, TimeValue) {
    // An amount is kept even without a map, so this allocates the channels, unlike SetSubTexmap
    // with a null map.
    if (Valid(channel)) MadeChannels().amounts[channel] = amount;
}

void StdMat::EnableMapChannel(int channel, int on) {
    if (Valid(channel)) MadeChannels().enabled[channel] = on ? 1 : 0;
}

Texmap* StdMat::GetSubTexmap(int channel) const {
    return Valid(channel) && channels ? channels->maps[channel] : nullptr;
}

// An invalid channel contributes nothing, 0. A valid one without a channel block reports full
// strength, 1.
float StdMat::GetTexmapAmount(int channel) const {
    if (!Valid(channel)) return 0.0f;
    return channels ? channels->amounts[channel] : 1.0f;
}

int StdMat::MapChannelEnabled(int channel) const {
    return Valid(channel) && channels ? channels->enabled[channel] : 0;
}

// A negative count is taken as 0. Growing adds null slots and keeps the old ones; shrinking drops
// the pointers from the end without deleting the materials.
void MultiMtl::SetSubMaterialCount(int n) {
    subs.resize(std::max(n, 0), nullptr);
}

void MultiMtl::SetSubMaterial(int i, Mtl* material) {
    // Does not grow the list: an index outside the present count is ignored, so the count has to
    // be set before the slots are filled.
    if (i >= 0 && i < NumSubMtls()) subs[i] = material;
}

void MultiMtl::SetReference(int i, RefTargetHandle target) {
    // A target that is not a Mtl turns into null here and empties the slot.
    SetSubMaterial(i, dynamic_cast<Mtl*>(target));
}

IOResult MultiMtl::Save(ISave* s) {
    const int32_t count = NumSubMtls();
    if (SaveName(s) != IO_OK) return IO_ERROR;
    // Only the number of slots is written; the sub-materials themselves are not part of this data.
    return WriteValueChunk(s, kSubCount, &count, sizeof count);
}

IOResult MultiMtl::Load(ILoad* l) {
    std::string text = GetName();
    int32_t count = NumSubMtls();
    IOResult r = ReadChunks(l, [&](uint16_t id) {
        if (id == kName) return ReadTextChunk(l, &text);
        // The limit is checked before the count is used for a resize, so a damaged file can't ask
        // for a huge list. 65536 is accepted, 65537 and -1 are not.
        if (id == kSubCount) return ReadValueChunk(l, &count, sizeof count) && count >= 0 && count <= kMaxSubs;
        return true;
    });
    if (r != IO_OK) return IO_ERROR;
    SetName(text.c_str());
    // Makes the slots, so that later SetReference calls have a place to put their materials.
    SetSubMaterialCount(count);
    return IO_OK;
}

Mtl* MultiMtl::GetSubMtl(int i) {
    return i >= 0 && i < NumSubMtls() ? subs[i] : nullptr;
}

IOResult BitmapTex::Save(ISave* s) {
    const int32_t uv[2] = {uvGen.UVMappingOption(), uvGen.UVTiling()};
    // Load reads these five floats by position, so the order of offsets, tilings and angle must
    // stay the same in both methods.
    const float placement[5] = {uvGen.GetUOffset(0), uvGen.GetVOffset(0), uvGen.GetUTiling(0), uvGen.GetVTiling(0),
                                uvGen.GetAngle(0)};
    if (SaveName(s) != IO_OK || WriteTextChunk(s, kFileName, fileName) != IO_OK) return IO_ERROR;
    if (WriteValueChunk(s, kUVGen, uv, sizeof uv) != IO_OK) return IO_ERROR;
    return WriteValueChunk(s, kUVPlacement, placement, sizeof placement);
}

IOResult BitmapTex::Load(ILoad* l) {
    // All locals start from the map's present state, so a file without one of the chunks, such as
    // the placement, keeps what the map had.
    std::string text = GetName(), file = fileName;
    int32_t uv[2] = {uvGen.UVMappingOption(), uvGen.UVTiling()};
    float placement[5] = {uvGen.GetUOffset(0), uvGen.GetVOffset(0), uvGen.GetUTiling(0), uvGen.GetVTiling(0),
                          uvGen.GetAngle(0)};
    IOResult r = ReadChunks(l, [&](uint16_t id) {
        if (id == kName) return ReadTextChunk(l, &text);
        if (id == kFileName) return ReadTextChunk(l, &file);
        if (id == kUVGen) return ReadValueChunk(l, uv, sizeof uv);
        if (id == kUVPlacement)
            return ReadValueChunk(l, placement, sizeof placement) &&
                   std::all_of(std::begin(placement), std::end(placement), [](float v) { return std::isfinite(v); });
        return true;
    });
    // The map is untouched up to here; the setters below run only when all chunks were read and
    // the placement is finite.
    if (r != IO_OK) return IO_ERROR;
    uvGen.SetUOffset(placement[0], 0);
    uvGen.SetVOffset(placement[1], 0);
    uvGen.SetUTiling(placement[2], 0);
    uvGen.SetVTiling(placement[3], 0);
    uvGen.SetAngle(placement[4], 0);
    SetName(text.c_str());
    fileName = file;
    uvGen.SetUVMappingOption(uv[0]);
    uvGen.SetUVTiling(uv[1]);
    return IO_OK;
}

// Returns null instead of throwing when memory runs out, as do the two functions below. The new
// object is already in the store's list.
StdMat* NewDefaultStdMat() {
    return new (std::nothrow) StdMat();
}

MultiMtl* NewDefaultMultiMtl() {
    return new (std::nothrow) MultiMtl();
}

BitmapTex* NewDefaultBitmapTex() {
    return new (std::nothrow) BitmapTex();
}
