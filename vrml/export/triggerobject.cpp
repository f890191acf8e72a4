/*
 * Holds a trigger's settings, its references to a camera and to animated nodes, and their way to
 * and from a file. The setters for single fields go through Set, which limits the value, remembers
 * it in the shared defaults for the next new trigger and tells dependents and panels. Reference 0
 * is the camera and reference i is entries[i - 1], so an entry's slot has to exist before its
 * reference is set. Load applies the same limits as the setters, through Sanitize, but leaves the
 * shared defaults alone.
 */
#include "triggerobject.h"

#include <algorithm>
#include <cstring>

#include "classids.h"
#include "helperchunks.h"
#include "helperlinks.h"
#include "mousecallback.h"
#include "triggerpanels.h"
#include "viewport.h"

namespace {

// These numbers identify the chunks in saved files. Load passes over an id it does not know, so a
// changed number would silently lose the value saved under the old one.
enum : uint16_t {
    kAction = 0xAC00,
    kMouseClick = 0xAC01,
    kProximity = 0xAC02,
    kProximityDistance = 0xAC03,
    kBoundingBox = 0xAC04,
    kBoxX = 0xAC05,
    kBoxY = 0xAC06,
    kBoxZ = 0xAC07,
    kLineOfSight = 0xAC08,
    kSightMode = 0xAC09,
    kViewpointAngle = 0xAC0A,
    kObjectAngle = 0xAC0B,
    kUrl = 0xAC0C,
    kUrlCamera = 0xAC0D,
    kUrlDescription = 0xAC0E,
    kCameraDescription = 0xAC10,
    kAnimEntries = 0xAC12,
};

// More entries than any scene holds: a larger count is a damaged file.
constexpr int32_t kMaxEntries = 1 << 16;
// Upper limit for the proximity distance and for each side of the box.
constexpr float kLargest = 1.0e7f;

// With limits 0 and 90, a value of 120 gives 90 and -5 gives 0; infinity ends at the upper limit.
float Clamped(float v, float low, float high) {
    return v >= low ? std::min(v, high) : low;  // NaN falls to low
}

}  // namespace

// One set of defaults is shared by all triggers: the constructor copies from it and Set writes to
// it.
TriggerDefaults& TriggerDefaults::Current() {
    static TriggerDefaults defaults;
    return defaults;
}

TriggerObject::TriggerObject() : TriggerDefaults(Current()) {}

TriggerObject::~TriggerObject() {
    // The panels must drop their pointer before the object is gone. The references are released
    // here, while virtual calls still reach this class's GetReference and SetReference.
    TriggerPanels::Current().Forget(this);
    DeleteAllRefsFromMe();
}

Class_ID TriggerObject::ClassID() {
    return TriggerClassID;
}

std::string TriggerObject::Label(INode* node) {
    // The placeholder also labels slots whose node has not been set yet.
    return node ? node->GetNodeName() : "NO_NAME ";
}

RefTargetHandle TriggerObject::GetReference(int i) {
    if (i == 0) return cameraNode;
    if (i >= 1 && i <= static_cast<int>(entries.size())) return entries[i - 1].node;
    return nullptr;
}

void TriggerObject::SetReference(int i, RefTargetHandle target) {
    INode* node = helperlinks::AsNode(target);
    if (i == 0) {
        cameraNode = node;
    } else if (i >= 1 && i <= static_cast<int>(entries.size())) {
        // The label is a copy of the node's name, taken anew whenever the reference changes. An
        // index without a slot is ignored, so callers have to make the slot first.
        entries[i - 1].node = node;
        entries[i - 1].label = Label(node);
    }
}

RefResult TriggerObject::NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message) {
    if (message == REFMSG_TARGET_DELETED) {
        // The two tests are independent, because the same node can be both the camera and an
        // entry.
        if (target == cameraNode) {
            cameraNode = nullptr;
            TriggerPanels::Current().RefreshTriggers(this);
        }
        auto gone = std::find_if(entries.begin(), entries.end(), [&](const AnimEntry& e) { return e.node == target; });
        if (gone != entries.end()) {
            // Erasing moves the later entries down, so each of their reference numbers falls by
            // one.
            entries.erase(gone);
            TriggerPanels::Current().RefreshEntries(this);
        }
    } else if (message == REFMSG_NODE_NAMECHANGE) {
        for (AnimEntry& e : entries)
            if (e.node == target) {
                // The stored label does not follow the node by itself, so a rename has to be
                // copied into it before the list is refreshed.
                e.label = Label(e.node);
                TriggerPanels::Current().RefreshEntries(this);
                break;
            }
    }
    return REF_SUCCEED;
}

IOResult TriggerObject::Save(ISave* isave) {
    helperchunks::ChunkWriter out(isave);
    helperchunks::Write(out, kAction, action);
    // A trigger switch is saved as an empty chunk whose presence means on; a switch that is off
    // writes nothing.
    if (onMouseClick) out.Empty(kMouseClick);
    if (onProximity) out.Empty(kProximity);
    helperchunks::Write(out, kProximityDistance, proximityDistance);
    if (onBoundingBox) out.Empty(kBoundingBox);
    helperchunks::Write(out, kBoxX, boxSize.x);
    helperchunks::Write(out, kBoxY, boxSize.y);
    helperchunks::Write(out, kBoxZ, boxSize.z);
    if (onLineOfSight) out.Empty(kLineOfSight);
    // The cast fixes the width in the file at 32 bits, which is what Load reads back.
    helperchunks::Write(out, kSightMode, static_cast<int32_t>(sightMode));
    helperchunks::Write(out, kViewpointAngle, viewpointAngle);
    helperchunks::Write(out, kObjectAngle, objectAngle);
    if (!url.empty()) out.Text(kUrl, url);
    if (!urlCamera.empty()) out.Text(kUrlCamera, urlCamera);
    if (!urlDescription.empty()) out.Text(kUrlDescription, urlDescription);
    if (!cameraDescription.empty()) out.Text(kCameraDescription, cameraDescription);
    if (!entries.empty()) {
        // Only the number of entries is written, not their nodes; Load reads the two values in
        // this same order.
        const int32_t counts[2] = {animStartStop, static_cast<int32_t>(entries.size())};
        out.Bytes(kAnimEntries, counts, sizeof counts);
    }
    return out.Result();
}

IOResult TriggerObject::Load(ILoad* iload) {
    // HitTest refuses an object that is not placed, and a loaded one does not pass through the
    // mouse steps that place it.
    placed = 1;
    // The constructor may have copied switches that are on from the defaults. A switch that is off
    // has no chunk to say so, hence all four start from 0. Other values without a chunk keep what
    // the constructor gave them.
    onMouseClick = onProximity = onBoundingBox = onLineOfSight = 0;
    IOResult result = IO_OK;
    while (result == IO_OK && iload->OpenChunk() == IO_OK) {
        int32_t number = 0;
        switch (iload->CurChunkID()) {
        case kAction:
            result = helperchunks::Read(iload, action);
            break;
        case kMouseClick:
            onMouseClick = 1;
            break;
        case kProximity:
            onProximity = 1;
            break;
        case kBoundingBox:
            onBoundingBox = 1;
            break;
        case kLineOfSight:
            onLineOfSight = 1;
            break;
        case kProximityDistance:
            result = helperchunks::Read(iload, proximityDistance);
            break;
        case kBoxX:
            result = helperchunks::Read(iload, boxSize.x);
            break;
        case kBoxY:
            result = helperchunks::Read(iload, boxSize.y);
            break;
        case kBoxZ:
            result = helperchunks::Read(iload, boxSize.z);
            break;
        case kSightMode:
            result = helperchunks::Read(iload, number);
            // number starts at 0, so a failed read leaves a valid mode here.
            sightMode = number;
            break;
        case kViewpointAngle:
            result = helperchunks::Read(iload, viewpointAngle);
            break;
        case kObjectAngle:
            result = helperchunks::Read(iload, objectAngle);
            break;
        case kUrl:
            result = helperchunks::ReadText(iload, url);
            break;
        case kUrlCamera:
            result = helperchunks::ReadText(iload, urlCamera);
            break;
        case kUrlDescription:
            result = helperchunks::ReadText(iload, urlDescription);
            break;
        case kCameraDescription:
            result = helperchunks::ReadText(iload, cameraDescription);
            break;
        case kAnimEntries: {
            int32_t counts[2] = {0, 0};
            result = helperchunks::ReadExact(iload, counts, sizeof counts);
            // The count is checked before it sizes the vector: 65536 still passes, while 65537 or
            // a negative count fails the load.
            if (result == IO_OK && (counts[1] < 0 || counts[1] > kMaxEntries)) result = IO_ERROR;
            if (result == IO_OK) {
                animStartStop = counts[0];
                // The slots start without nodes and with the placeholder label; SetReference can
                // fill only slots that exist.
                entries.assign(static_cast<size_t>(counts[1]), AnimEntry{nullptr, Label(nullptr)});
            }
            break;
        }
        default:
            break;
        }
        // The chunk is closed even when reading it failed, and a failed close also ends the loop
        // with an error.
        if (iload->CloseChunk() != IO_OK) result = IO_ERROR;
    }
    // Runs after a failed load too, so that values read before the failure are within limits.
    Sanitize();
    return result;
}

// Values from a file stay inside what the panels allow.
void TriggerObject::Sanitize() {
    // An action other than these two, including an unknown number from a file, becomes
    // HyperlinkJump.
    if (action != TriggerAction::SetCamera && action != TriggerAction::Animate) action = TriggerAction::HyperlinkJump;
    proximityDistance = Clamped(proximityDistance, 0.0f, kLargest);
    boxSize = Point3(Clamped(boxSize.x, 0.0f, kLargest), Clamped(boxSize.y, 0.0f, kLargest),
                     Clamped(boxSize.z, 0.0f, kLargest));
    // Only 1 selects the second mode; 2 or -1 becomes 0. animStartStop below follows the same
    // rule.
    sightMode = sightMode == 1 ? 1 : 0;
    viewpointAngle = Clamped(viewpointAngle, 0.0f, 90.0f);
    objectAngle = Clamped(objectAngle, 0.0f, 180.0f);
    animStartStop = animStartStop == 1 ? 1 : 0;
}

RefTargetHandle TriggerObject::Clone(RemapDir&) {
    auto* copy = new TriggerObject();
    // The constructor filled the copy from the shared defaults, so the source's values have to
    // replace them. Assigning them directly, not through the setters, keeps cloning from changing
    // the defaults.
    static_cast<TriggerDefaults&>(*copy) = Fields();
    copy->url = url;
    copy->urlCamera = urlCamera;
    copy->urlDescription = urlDescription;
    copy->cameraDescription = cameraDescription;
    copy->ReplaceReference(0, cameraNode);
    // The slots are made before the references, because SetReference ignores an index beyond them.
    // It also fills in each label.
    copy->entries.resize(entries.size(), AnimEntry{nullptr, Label(nullptr)});
    for (size_t i = 0; i < entries.size(); ++i) copy->ReplaceReference(static_cast<int>(i) + 1, entries[i].node);
    return copy;
}

void TriggerObject::Changed() {
    NotifyDependents(ForeverInterval, PART_TOPO | PART_GEOM, REFMSG_CHANGE);
    TriggerPanels::Current().Changed(this);
}

// Limits the field first and then copies the limited value to the defaults: SetViewpointAngle(120)
// stores 90 in this object, and the next new trigger starts at 90 as well. The notice goes out
// last, when both are up to date.
template <class T>
void TriggerObject::Set(T TriggerDefaults::*field, T value) {
    this->*field = value;
    Sanitize();
    Current().*field = this->*field;
    Changed();
}

void TriggerObject::SetAction(TriggerAction value) {
    Set(&TriggerDefaults::action, value);
}

void TriggerObject::SetTriggers(int mouseClick, int proximity, int boundingBox, int lineOfSight) {
    // Sanitize does not touch the switches, so any nonzero argument is turned into 1 here. Each of
    // the four calls sends its own notice.
    Set(&TriggerDefaults::onMouseClick, mouseClick ? 1 : 0);
    Set(&TriggerDefaults::onProximity, proximity ? 1 : 0);
    Set(&TriggerDefaults::onBoundingBox, boundingBox ? 1 : 0);
    Set(&TriggerDefaults::onLineOfSight, lineOfSight ? 1 : 0);
}

void TriggerObject::SetProximityDistance(float value) {
    Set(&TriggerDefaults::proximityDistance, value);
}

void TriggerObject::SetBoxSize(const Point3& value) {
    Set(&TriggerDefaults::boxSize, value);
}

void TriggerObject::SetSightMode(int value) {
    Set(&TriggerDefaults::sightMode, value);
}

void TriggerObject::SetViewpointAngle(float value) {
    Set(&TriggerDefaults::viewpointAngle, value);
}

void TriggerObject::SetObjectAngle(float value) {
    Set(&TriggerDefaults::objectAngle, value);
}

void TriggerObject::SetAnimStartStop(int value) {
    Set(&TriggerDefaults::animStartStop, value);
}

void TriggerObject::SetTexts(const std::string& newUrl, const std::string& newUrlCamera,
                             const std::string& newUrlDescription, const std::string& newCameraDescription) {
    // The texts belong to this object alone and bypass Set, so a new trigger does not inherit
    // them; one notice covers all four.
    url = newUrl;
    urlCamera = newUrlCamera;
    urlDescription = newUrlDescription;
    cameraDescription = newCameraDescription;
    Changed();
}

bool TriggerObject::AddEntry(INode* node) {
    if (!helperlinks::MayRefer(this, node)) return false;
    // The slot comes first, since SetReference needs it. With two entries present, the new one is
    // entries[2] and its reference number is 3, the size after the push. If the reference is
    // refused, the empty slot is taken off again.
    entries.push_back(AnimEntry{nullptr, Label(nullptr)});
    if (ReplaceReference(static_cast<int>(entries.size()), node) != REF_SUCCEED) {
        entries.pop_back();
        return false;
    }
    TriggerPanels::Current().RefreshEntries(this);
    return true;
}

void TriggerObject::DeleteEntry(int i) {
    if (i < 0 || i >= static_cast<int>(entries.size())) return;
    // The reference goes before the slot; after the erase, i + 1 would name the next entry.
    // Deleting entry 0 of three drops reference 1, and the old references 2 and 3 become 1 and 2.
    DeleteReference(i + 1);
    entries.erase(entries.begin() + i);
    TriggerPanels::Current().RefreshEntries(this);
}

void* TriggerClassDesc::CreateInstanceForHost(BOOL) {
    // The result loses its type, and TriggerObject has more than one base, so the cast to Object
    // settles which address the caller gets. PrepareObject relies on this when it casts back.
    return static_cast<Object*>(new TriggerObject());
}

Class_ID TriggerClassDesc::GetClassIdentifier() {
    return TriggerClassID;
}

const TCHAR* TriggerClassDesc::GetCategoryText() {
    return "VRML 1.0/DUDU";
}

// The trigger follows the mouse until the second click ends it.
class TriggerCreateCallback : public CreateMouseCallBack {
public:
    // Has to be called before proc, which uses the pointer without a test.
    void Bind(TriggerObject* object) { trigger = object; }
    int proc(ViewExp* vpt, int msg, int point, int, IPoint2 m, Matrix3& mat) override {
        trigger->placed = 1;
        if (msg == MOUSE_ABORT) return CREATE_ABORT;
        if (msg != MOUSE_POINT && msg != MOUSE_MOVE) return CREATE_CONTINUE;
        // Both moves and clicks set the position, so the trigger stays at the last snapped point;
        // point 1, the second click, stops the creation.
        mat.SetTrans(vpt->SnapScreenPoint(m, 1, nullptr));
        return msg == MOUSE_POINT && point == 1 ? CREATE_STOP : CREATE_CONTINUE;
    }

private:
    TriggerObject* trigger = nullptr;
};

CreateMouseCallBack* TriggerObject::GetCreateMouseCallBack() {
    // One static callback serves all triggers, so a call binds it to this object in place of the
    // previous one, and the caller must not delete it.
    static TriggerCreateCallback callback;
    callback.Bind(this);
    return &callback;
}
