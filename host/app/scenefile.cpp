/*
 * Writes the scene to a chunked byte stream and rebuilds it from one. Saving numbers the nodes and
 * what they reference depth first and stores each reference as such a number, -1 for none. Loading
 * has two stages: Loader creates the objects and checks the whole file, and only then does
 * LoadFromBytes reset the scene, link the objects, place the nodes, patch stored pointers and run
 * the post-load callbacks. If the first stage fails, the new objects are deleted and the scene is
 * not reset.
 */
#include "scenefile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>

#include "chunkstream.h"
#include "classdesc.h"
#include "filereplacement.h"
#include "hold.h"
#include "hostclasses.h"
#include "inode.h"
#include "interface.h"
#include "interfacecontrols.h"
#include "interfacestate.h"
#include "notify.h"
#include "rendersettingschunk.h"
#include "windows.h"

namespace {
// These four bytes and the format number open the file; the chunks start at byte 8, where Loader
// sets its reader.
constexpr char kMagic[4] = {'P', 'L', 'M', 'S'};
constexpr uint32_t kFormat = 1;
// The chunk ids are part of the file format. With a changed value, the chunk in an existing file
// would be passed over as unknown.
constexpr uint16_t kSettings = 0x0001;
constexpr uint16_t kSceneAppData = 0x0002;
constexpr uint16_t kRenderSettings = 0x0003;
constexpr uint16_t kItems = 0x0010;
constexpr uint16_t kItem = 0x0100;
constexpr uint16_t kItemClass = 0x0101;
constexpr uint16_t kItemRefs = 0x0102;
constexpr uint16_t kItemData = 0x0103;
constexpr uint16_t kItemAppData = 0x0104;
constexpr uint16_t kAppDataEntry = 0x0105;
constexpr uint16_t kNodeOrder = 0x0020;
// Bounds the memory that a damaged reference count can ask for.
constexpr uint32_t kMaxRefs = 1u << 16;

// Each entry is one chunk: class id in two words, super-class, sub-id, then the data. The data
// length is not stored, as ReadAppData derives it from the chunk's length.
void WriteAppData(ChunkWriter& w, Animatable* a) {
    uint32_t n = 0;
    AppDataStore& store = a->AppData();
    for (int i = 0; i < store.Count(); ++i) {
        const AppDataChunk& c = store.At(i);
        w.BeginChunk(kAppDataEntry);
        uint32_t head[4] = {c.classID.PartA(), c.classID.PartB(), c.superClassID, c.subID};
        w.Write(head, sizeof head, &n);
        if (c.length) w.Write(c.data, c.length, &n);
        w.EndChunk();
    }
}

bool ReadAppData(ChunkReader& r, Animatable* a) {
    IOResult res;
    uint32_t n = 0;
    while ((res = r.OpenChunk()) == IO_OK) {
        if (r.CurChunkID() == kAppDataEntry) {
            uint32_t head[4];
            if (r.Read(head, sizeof head, &n) != IO_OK) return false;
            // What follows the 16-byte head is the data, so a chunk of 20 bytes holds 4.
            uint32_t len = r.CurChunkLength() - sizeof head;
            // From malloc, because AddAppDataChunk takes the block over. At least one byte, as
            // malloc(0) may return null and would look like a failure.
            void* data = std::malloc(len ? len : 1);
            if (!data) return false;
            if (len && r.Read(data, len, &n) != IO_OK) {
                std::free(data);
                return false;
            }
            a->AddAppDataChunk(Class_ID(head[0], head[1]), head[2], head[3], len, data);
        }
        r.CloseChunk();
    }
    // The loop stops on any result but IO_OK, and only IO_END is a regular end.
    return res == IO_END;
}

// What the loader knows of an object before it is linked. The alive token turns false when the
// object is deleted, so it is asked before obj is used for clean-up; refs holds item numbers by
// slot, -1 for an empty one.
struct Item {
    ReferenceTarget* obj = nullptr;
    std::shared_ptr<bool> alive;
    SClass_ID superClass = 0;
    Class_ID classId;
    std::vector<int32_t> refs;
};

// A descriptor hands out an Animatable*; a scene item must be a reference target, else it is
// deleted again.
ReferenceTarget* AsTarget(void* instance) {
    // The cast back to Animatable has to come first, since dynamic_cast cannot start from a void
    // pointer.
    auto* anim = static_cast<Animatable*>(instance);
    auto* target = dynamic_cast<ReferenceTarget*>(anim);
    if (anim && !target) anim->DeleteThis();
    return target;
}

std::string ClassText(SClass_ID s, Class_ID c) {
    char text[96];
    std::snprintf(text, sizeof text, "super-class 0x%X, class id (0x%08X, 0x%08X)", s, c.PartA(), c.PartB());
    return text;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Saving

bool SceneFile::SaveToBytes(Interface* ip, std::vector<uint8_t>& bytes, std::string* error) {
    std::vector<ReferenceTarget*> order;
    std::map<void*, int> ids;
    std::vector<INode*> nodes = ip->AllNodes();
    // Drops temporary nodes and those below one, so that no saved node has a parent that was left
    // out.
    std::erase_if(nodes, [](INode* n) {
        for (; n; n = n->GetParentNode())
            if (n->IsTemporaryNode()) return true;
        return false;
    });
    // Depth first from each node through its references. A node outside the scene (one that
    // an undo record keeps) is not saved; references to it are saved as none.
    std::set<ReferenceTarget*> inScene(nodes.begin(), nodes.end());
    auto visit = [&](auto&& self, ReferenceTarget* t) -> void {
        if (!t || ids.count(t)) return;
        if (dynamic_cast<INode*>(t) && !inScene.count(t)) return;
        // Numbered before its references are followed, so an object reached twice is stored once
        // and a cycle ends. A first node that holds one object gets 0 and the object 1.
        ids[t] = static_cast<int>(order.size());
        order.push_back(t);
        for (int i = 0; i < t->NumRefs(); ++i) self(self, t->GetReference(i));
    };
    for (INode* n : nodes) visit(visit, n);

    ChunkWriter w;
    // Turns a pointer into its item number while objects save; one without a number becomes -1.
    w.SetReferenceIds([&](void* p) {
        auto it = ids.find(p);
        return it == ids.end() ? -1 : it->second;
    });
    w.WriteRaw(kMagic, 4);
    w.WriteRaw(&kFormat, 4);
    uint32_t n = 0;
    w.BeginChunk(kSettings);
    // LoadFromBytes takes these by position: time, range start, range end, frame rate.
    int32_t settings[4] = {ip->CurrentTime(), ip->GetAnimRange().Start(), ip->GetAnimRange().End(), ip->GetFrameRate()};
    w.Write(settings, sizeof settings, &n);
    w.EndChunk();
    w.BeginChunk(kRenderSettings);
    const std::vector<uint8_t> renderSettings = EncodeRenderSettings(ip->GetRenderSettings());
    w.Write(renderSettings.data(), static_cast<uint32_t>(renderSettings.size()), &n);
    w.EndChunk();
    w.BeginChunk(kSceneAppData);
    WriteAppData(w, ip->GetSceneData());
    w.EndChunk();
    w.BeginChunk(kItems);
    for (ReferenceTarget* t : order) {
        w.BeginChunk(kItem);
        w.BeginChunk(kItemClass);
        uint32_t cls[3] = {t->SuperClassID(), t->ClassID().PartA(), t->ClassID().PartB()};
        w.Write(cls, sizeof cls, &n);
        w.EndChunk();
        w.BeginChunk(kItemRefs);
        // A negative NumRefs counts as none, where the bare cast would give a huge count.
        uint32_t count = static_cast<uint32_t>(std::max(0, t->NumRefs()));
        w.Write(&count, 4, &n);
        for (uint32_t i = 0; i < count; ++i) {
            // Empty slots are written as -1, so the position in the list stays the slot number.
            int32_t id = w.ReferenceIdOf(t->GetReference(static_cast<int>(i)));
            w.Write(&id, 4, &n);
        }
        w.EndChunk();
        w.BeginChunk(kItemData);
        int depth = w.CurChunkDepth();
        IOResult saved = t->Save(&w);
        // Chunks that the object left open are closed here, so the item's own chunk can be ended,
        // and the imbalance fails the save below.
        bool balanced = w.CurChunkDepth() == depth;
        while (w.CurChunkDepth() > depth) w.EndChunk();
        w.EndChunk();
        w.BeginChunk(kItemAppData);
        WriteAppData(w, t);
        w.EndChunk();
        w.EndChunk();
        if (saved != IO_OK || !balanced) {
            CStr name;
            t->GetClassName(name);
            if (error) *error = std::string("saving an object of class \"") + name.data() + "\" failed";
            return false;
        }
    }
    w.EndChunk();
    w.BeginChunk(kNodeOrder);
    // Kept apart from the item numbers, which also count the referenced objects: loading attaches
    // children to their parents in this order.
    for (INode* node : nodes) {
        int32_t id = ids[node];
        w.Write(&id, 4, &n);
    }
    w.EndChunk();
    if (!w.Ok()) {
        if (error) *error = "an object wrote data the scene file cannot hold";
        return false;
    }
    // Handed over at the very end, so a failed save leaves the caller's bytes as they were.
    bytes = w.Bytes();
    return true;
}

namespace {
// Why a write failed, from the platform's error code.
std::string WriteFailure(DWORD code) {
    switch (code) {
    case ERROR_DISK_FULL:
        return "the disk is full";
    case ERROR_ACCESS_DENIED:
        return "access is denied";
    case ERROR_PATH_NOT_FOUND:
        return "the folder does not exist";
    case ERROR_INVALID_PARAMETER:
        return "no file name";
    default:
        return "the write failed (error " + std::to_string(code) + ")";
    }
}
}  // namespace

bool SceneFile::Save(Interface* ip, const std::string& path, std::string* error) {
    std::vector<uint8_t> bytes;
    BroadcastNotification(NOTIFY_FILE_PRE_SAVE);
    // The whole scene is built in memory first, so an object that fails to save never reaches the
    // disk.
    if (!SaveToBytes(ip, bytes, error)) return false;
    // Through a replacement, so a failed write keeps the old file whole.
    FILE* file = OpenFileReplacement(path.c_str());
    bool written = file != nullptr;
    // Read at once, before another call can replace the error code.
    DWORD why = written ? ERROR_SUCCESS : GetLastError();
    if (written && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        // fwrite reports through errno, not GetLastError, so the cause is translated; a file over
        // the size limit shares the message of a full disk.
        why = errno == ENOSPC || errno == EFBIG ? ERROR_DISK_FULL : ERROR_WRITE_FAULT;
        DiscardFileReplacement(file);
        written = false;
    } else if (written && !CommitFileReplacement(file)) {
        why = GetLastError();
        written = false;
    }
    if (!written) {
        if (error) *error = "cannot write \"" + path + "\": " + WriteFailure(why);
        return false;
    }
    // Name and save flag change only after the commit, so a failed save still counts as unsaved.
    ip->SetSceneFileName(path.c_str());
    ip->SetSaveRequired(0);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Loading

namespace {
// Reads and checks a file without linking anything into the scene. It owns the created objects and
// the AppData copies until committed is set; if that never happens, its destructor deletes them.
struct Loader {
    Loader(Interface* ip, const std::vector<uint8_t>& bytes) : ip(ip), reader(bytes, 8), bytes(bytes) {}
    ~Loader() {
        if (!committed) Discard();
    }

    bool Run(std::string& error);

    // Returns false so that a caller can set the text and give up in one statement.
    bool Fail(std::string& error, const std::string& text) {
        error = text;
        return false;
    }
    bool ReadItems(std::string& error);
    bool ReadItem(std::string& error);
    bool Validate(std::string& error);
    void Discard();

    Interface* ip;
    ChunkReader reader;
    // Held by reference, so the caller's bytes must outlive the loader.
    const std::vector<uint8_t>& bytes;
    std::vector<Item> items;
    std::vector<int32_t> nodeOrder;
    int32_t settings[4] = {0, 0, 0, 30};
    bool haveSettings = false;
    RenderSettings renderSettings;
    std::vector<AppDataChunk> sceneAppData;
    bool committed = false;
};

// Top-level chunks may come in any order, and unknown ones are skipped. Settings, items and node
// order are required; without render settings or scene AppData the defaults stand.
bool Loader::Run(std::string& error) {
    // The length test comes first, as the magic and the format number are read straight from the
    // bytes.
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kMagic, 4) != 0) return Fail(error, "not a scene file");
    uint32_t format = 0;
    std::memcpy(&format, bytes.data() + 4, 4);
    if (format != kFormat) return Fail(error, "scene file format " + std::to_string(format) + " is not known");
    IOResult r;
    uint32_t n = 0;
    bool haveItems = false, haveOrder = false;
    while ((r = reader.OpenChunk()) == IO_OK) {
        switch (reader.CurChunkID()) {
        case kSettings:
            if (reader.Read(settings, sizeof settings, &n) != IO_OK) return Fail(error, "damaged scene settings");
            haveSettings = true;
            break;
        case kRenderSettings: {
            std::vector<uint8_t> stored(reader.CurChunkLength());
            // An empty chunk skips the read and is then refused by the decoder, which needs 52
            // bytes at least.
            if ((!stored.empty() && reader.Read(stored.data(), static_cast<uint32_t>(stored.size()), &n) != IO_OK) ||
                !DecodeRenderSettings(stored.data(), stored.size(), renderSettings))
                return Fail(error, "damaged render settings");
            break;
        }
        case kSceneAppData: {
            // Read into a scratch animatable so the scene's own AppData stays until commit.
            struct Scratch : Animatable {
                SClass_ID SuperClassID() override { return 0; }
            } scratch;
            if (!ReadAppData(reader, &scratch)) return Fail(error, "damaged scene AppData");
            for (int i = 0; i < scratch.AppData().Count(); ++i) {
                AppDataChunk c = scratch.AppData().At(i);
                // The entries belong to the scratch object, which ends with this block, so each is
                // copied.
                void* copy = std::malloc(c.length ? c.length : 1);
                if (!copy) return Fail(error, "out of memory");
                std::memcpy(copy, c.data, c.length);
                c.data = copy;
                sceneAppData.push_back(c);
            }
            break;
        }
        case kItems:
            // References count through a single item list, so a second one is refused.
            if (haveItems || !ReadItems(error)) return haveItems ? Fail(error, "two item lists") : false;
            haveItems = true;
            break;
        case kNodeOrder: {
            // The chunk holds nothing but ids, so its length gives the count: 12 bytes are 3
            // nodes.
            uint32_t count = reader.CurChunkLength() / 4;
            nodeOrder.resize(count);
            if (count && reader.Read(nodeOrder.data(), count * 4, &n) != IO_OK) return Fail(error, "damaged node list");
            haveOrder = true;
            break;
        }
        default:
            break;
        }
        reader.CloseChunk();
    }
    if (r != IO_END) return Fail(error, "the scene file is truncated or damaged");
    if (!haveSettings || !haveItems || !haveOrder) return Fail(error, "the scene file is incomplete");
    return Validate(error);
}

bool Loader::ReadItems(std::string& error) {
    IOResult r;
    while ((r = reader.OpenChunk()) == IO_OK) {
        // A chunk of another kind in the list is passed over and does not take an item number.
        bool ok = reader.CurChunkID() != kItem || ReadItem(error);
        reader.CloseChunk();
        if (!ok) return false;
    }
    if (r != IO_END) return Fail(error, "damaged item list");
    return true;
}

// The class chunk has to come before the others, which need an object to fill. It appends the
// item, and the later chunks work on items.back(). The class and the data are required, while
// references and AppData may be absent.
bool Loader::ReadItem(std::string& error) {
    IOResult r;
    uint32_t n = 0;
    Item item;
    bool haveClass = false, haveData = false;
    // Taken before the item is appended, so it names this item's own number, counted from 0.
    std::string where = "item " + std::to_string(items.size());
    while ((r = reader.OpenChunk()) == IO_OK) {
        bool ok = true;
        switch (reader.CurChunkID()) {
        case kItemClass: {
            uint32_t cls[3];
            if (haveClass || reader.Read(cls, sizeof cls, &n) != IO_OK) {
                ok = Fail(error, "damaged class of " + where);
                break;
            }
            item.superClass = cls[0];
            item.classId = Class_ID(cls[1], cls[2]);
            // The host's own classes take precedence; the registry is asked only when they give
            // nothing.
            item.obj = CreateHostClassInstance(item.superClass, item.classId);
            if (!item.obj) {
                if (PluginClassDescriptor* cd = standin::FindClass(ip, item.superClass, item.classId))
                    item.obj = AsTarget(cd->CreateInstanceForHost(TRUE));
            }
            if (!item.obj) {
                ok = Fail(error, "no module offers the class of " + where + " (" +
                                     ClassText(item.superClass, item.classId) + ")");
                break;
            }
            // Owned from here on: Discard deletes it if the load fails.
            item.alive = item.obj->AliveToken();
            items.push_back(item);
            haveClass = true;
            break;
        }
        case kItemRefs: {
            uint32_t count = 0;
            // Both limits are tested before the resize: a chunk of 12 bytes refuses a count above
            // 3 right here, without reserving memory for it.
            if (!haveClass || reader.Read(&count, 4, &n) != IO_OK || count > kMaxRefs ||
                count > reader.CurChunkLength() / 4) {
                ok = Fail(error, "damaged references of " + where);
                break;
            }
            items.back().refs.resize(count);
            if (count && reader.Read(items.back().refs.data(), count * 4, &n) != IO_OK)
                ok = Fail(error, "damaged references of " + where);
            break;
        }
        case kItemData: {
            // Object data lies in sub-chunks, so the chunk must be a container or empty, and there
            // may be only one per item.
            if (!haveClass || haveData || (reader.CurChunkType() != CONTAINER_CHUNK && reader.CurChunkLength() != 0)) {
                ok = Fail(error, "damaged data of " + where);
                break;
            }
            haveData = true;
            // An object that wrote nothing still gets its Load (it may register callbacks).
            int depth = reader.CurChunkDepth();
            IOResult loaded = items.back().obj->Load(&reader);
            // With the depth changed, CloseChunk would act on the wrong chunk, so the load ends
            // here without it.
            if (reader.CurChunkDepth() != depth) return Fail(error, "the object of " + where + " misread its chunks");
            if (loaded != IO_OK) {
                CStr name;
                items.back().obj->GetClassName(name);
                ok = Fail(error, "the object of " + where + " (class \"" + name.data() + "\") failed to load");
            }
            break;
        }
        case kItemAppData:
            if (!haveClass || !ReadAppData(reader, items.back().obj)) ok = Fail(error, "damaged AppData of " + where);
            break;
        default:
            break;
        }
        reader.CloseChunk();
        if (!ok) return false;
    }
    if (r != IO_END) return Fail(error, "damaged " + where);
    if (!haveClass) return Fail(error, where + " has no class");
    // Without its data the object never loads and would stand in the scene half made.
    if (!haveData) return Fail(error, where + " has no data");
    return true;
}

// Runs once every item exists, since an item may refer to a later one. It works on the stored
// numbers alone, and LoadFromBytes relies on it when it indexes the items and casts them to nodes
// without further tests.
bool Loader::Validate(std::string& error) {
    int count = static_cast<int>(items.size());
    for (Item& item : items)
        for (int32_t id : item.refs)
            if (id < -1 || id >= count) return Fail(error, "a reference names a missing item");
    for (Item& item : items)
        if (auto* node = dynamic_cast<INode*>(item.obj)) {
            // Slot 0 of a node is the object it holds; -1, or no references, leaves the node
            // empty.
            int32_t id = item.refs.empty() ? -1 : item.refs[0];
            if (id >= 0 && !dynamic_cast<Object*>(items[id].obj))
                return Fail(error, "a node holds something that is not an object");
            // -1 is allowed and places the node directly below the scene's root.
            if (node->LoadedParent() < -1 || node->LoadedParent() >= count ||
                (node->LoadedParent() >= 0 && !dynamic_cast<INode*>(items[node->LoadedParent()].obj)))
                return Fail(error, "a node's parent is missing");
            if (node->LoadedTarget() < -1 || node->LoadedTarget() >= count ||
                (node->LoadedTarget() >= 0 && !dynamic_cast<INode*>(items[node->LoadedTarget()].obj)))
                return Fail(error, "a node's target is missing");
        }
    // A slot that the maker's constructor filled already takes only a target of the same
    // super-class: a module may rely on the kind of what it made there (its parameter block).
    for (Item& item : items)
        for (size_t j = 0; j < item.refs.size(); ++j) {
            if (item.refs[j] < 0) continue;
            ReferenceTarget* made = item.obj->GetReference(static_cast<int>(j));
            if (made && made->SuperClassID() != items[item.refs[j]].obj->SuperClassID())
                return Fail(error, "a reference holds an object of the wrong kind");
        }
    // Reference cycles: depth-first search over the item graph.
    std::vector<int> state(count, 0);
    auto cyclic = [&](auto&& self, int i) -> bool {
        if (state[i] == 1) return true;
        if (state[i] == 2) return false;
        state[i] = 1;
        for (int32_t id : items[i].refs)
            if (id >= 0 && self(self, id)) return true;
        state[i] = 2;
        return false;
    };
    for (int i = 0; i < count; ++i)
        if (cyclic(cyclic, i)) return Fail(error, "the scene's references form a cycle");
    // Nodes: listed once each, every node listed, parents without loops.
    std::vector<int> listed(count, 0);
    for (int32_t id : nodeOrder) {
        // The count is 0 at the first sight of a node and 1 at the second, so a repeated node is
        // refused. The range test stands first because it guards both lookups.
        if (id < 0 || id >= count || !dynamic_cast<INode*>(items[id].obj) || listed[id]++)
            return Fail(error, "damaged node list");
    }
    for (int i = 0; i < count; ++i) {
        auto* node = dynamic_cast<INode*>(items[i].obj);
        if (!node) continue;
        if (!listed[i]) return Fail(error, "damaged node list");
        // A chain of parents with more steps than there are items must have met some node twice.
        int steps = 0;
        for (int p = node->LoadedParent(); p >= 0; p = static_cast<INode*>(items[p].obj)->LoadedParent())
            if (++steps > count) return Fail(error, "the scene's nodes form a loop");
    }
    return true;
}

// Each token is asked first, as deleting one object may already have taken another with it.
void Loader::Discard() {
    // No links between the items exist yet; each goes with whatever its constructor made.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (*it->alive) it->obj->DeleteThis();
    items.clear();
    // Run made these copies with malloc, and no AppData store has taken them yet.
    for (AppDataChunk& c : sceneAppData) std::free(c.data);
    sceneAppData.clear();
}
}  // namespace

bool SceneFile::LoadFromBytes(Interface* ip, const std::vector<uint8_t>& bytes, std::string* error) {
    std::string text;
    // Nothing is recorded for undo while the scene is replaced; the Resume at the end runs for
    // success and failure alike.
    theHold.Suspend();
    Loader loader(ip, bytes);
    bool ok = loader.Run(text);
    if (ok) {
        // The old scene goes only now, after the whole file has been read and validated.
        standin::ResetScene(ip);
        // References, as a maker's own constructor may have made some already.
        for (Item& item : loader.items) {
            for (size_t j = 0; j < item.refs.size(); ++j) {
                if (item.refs[j] < 0) continue;
                ReferenceTarget* target = loader.items[item.refs[j]].obj;
                int slot = static_cast<int>(j);
                // The constructor may have filled the slot; Validate has already made sure that
                // the two super-classes match.
                ReferenceTarget* old = item.obj->GetReference(slot);
                if (old == target) continue;
                item.obj->SetReference(slot, target);
                if (item.obj->GetReference(slot) != target) continue;  // a slot the object does not have
                if (old) item.obj->Unlink(old);
                item.obj->Link(target);
                // The replaced object goes only if nothing else depends on it and it allows
                // automatic deletion. It is unlinked above first, or this item would still count
                // as a dependent.
                if (old && !old->HasDependents() && old->AutoDelete()) old->DeleteMe();
            }
        }
        // From here the objects belong to the scene, so the loader's destructor must leave them
        // alone.
        loader.committed = true;
        StateOf(ip).now = loader.settings[0];
        ip->SetAnimRange(Interval(loader.settings[1], loader.settings[2]));
        ip->SetFrameRate(loader.settings[3]);
        ip->SetRenderSettings(loader.renderSettings);
        for (AppDataChunk& c : loader.sceneAppData)
            ip->GetSceneData()->AddAppDataChunk(c.classID, c.superClassID, c.subID, c.length, c.data);
        // The scene data holds these blocks now, so the list is emptied without freeing them.
        loader.sceneAppData.clear();
        for (int32_t id : loader.nodeOrder) {
            auto* node = static_cast<INode*>(loader.items[id].obj);
            node->scene = ip;
            INode* parent =
                node->loadedParent >= 0 ? static_cast<INode*>(loader.items[node->loadedParent].obj) : StateOf(ip).root;
            // Spent once the parent is found, as the item number has no meaning after this load.
            node->loadedParent = -1;
            node->parent = parent;
            // Appended in the stored order, so siblings keep the order they were saved in.
            parent->children.push_back(node);
        }
        // Targets once every node has its parent: a link the node refuses is dropped.
        for (int32_t id : loader.nodeOrder) {
            auto* node = static_cast<INode*>(loader.items[id].obj);
            if (node->loadedTarget >= 0) node->SetTarget(static_cast<INode*>(loader.items[node->loadedTarget].obj));
            node->loadedTarget = -1;
        }
        for (int32_t id : loader.nodeOrder) {
            auto* node = static_cast<INode*>(loader.items[id].obj);
            if (node->selected) {
                // The flag came with the node's data. It is cleared so that SelectNode meets an
                // unselected node and enters it in the selection itself.
                node->selected = 0;
                ip->SelectNode(node, 0);
            }
        }
        // Pointers that objects asked for while loading are filled in now that every item exists;
        // an id outside the list becomes null.
        for (ChunkReader::Patch& p : loader.reader.Patches()) {
            int id = p.refId;
            *p.pointer = id >= 0 && id < static_cast<int>(loader.items.size()) ? loader.items[id].obj : nullptr;
        }
        // Runs after linking and patching, so a callback finds its references and pointers in
        // place. A callback may delete objects, which is why the tokens are asked again below.
        loader.reader.RunPostLoadCallbacks();
        // Objects that nothing references and that are no nodes go.
        for (Item& item : loader.items)
            if (*item.alive && !dynamic_cast<INode*>(item.obj) && !item.obj->HasDependents()) item.obj->DeleteMe();
        BroadcastNotification(NOTIFY_FILE_POST_OPEN);
    } else {
        // The callbacks may refer to objects that the loader's destructor is about to delete, so
        // they are dropped without being run.
        loader.reader.DropPostLoadCallbacks();
        if (error) *error = text;
    }
    theHold.Resume();
    return ok;
}

bool SceneFile::Load(Interface* ip, const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open \"" + path + "\"";
        return false;
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!LoadFromBytes(ip, bytes, error)) return false;
    ip->SetSceneFileName(path.c_str());
    // Cleared last, since building the scene may have marked it as changed.
    ip->SetSaveRequired(0);
    return true;
}
