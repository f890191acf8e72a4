// The trigger's script words (helperscript.h): its values by their field names.
#include <iterator>

#include "helperscript.h"
#include "superclass.h"
#include "triggerobject.h"

using namespace helperscript;

namespace {

using Setter = std::string (*)(TriggerObject& trigger, const std::string& value);

// One of the four trigger flags, the others kept.
template <int which>
std::string SetTrigger(TriggerObject& trigger, const std::string& value) {
    // Nothing is stored until Flag has accepted the word, so a bad value leaves the trigger as it
    // was.
    int on = 0;
    std::string error = Flag(value, on);
    if (!error.empty()) return error;
    const TriggerDefaults& f = trigger.Fields();
    int flags[4] = {f.onMouseClick, f.onProximity, f.onBoundingBox, f.onLineOfSight};
    // The index follows the order of SetTriggers: with 2, the bounding box flag alone is replaced.
    flags[which] = on;
    trigger.SetTriggers(flags[0], flags[1], flags[2], flags[3]);
    return "";
}

// The setter is a template argument, so each numeric field gets a plain function that fits Setter
// and can stand in kFields.
template <void (TriggerObject::*set)(float)>
std::string SetNumber(TriggerObject& trigger, const std::string& value) {
    float v = 0.0f;
    std::string error = Number(value, v);
    if (error.empty()) (trigger.*set)(v);
    return error;
}

// For the fields with two choices, read by Flag like the triggers: 1 means See and Seen for
// sightMode and Stop for animStartStop.
template <void (TriggerObject::*set)(int)>
std::string SetChoice(TriggerObject& trigger, const std::string& value) {
    int v = 0;
    std::string error = Flag(value, v);
    if (error.empty()) (trigger.*set)(v);
    return error;
}

// One of the four texts, the others kept.
template <int which>
std::string SetText(TriggerObject& trigger, const std::string& value) {
    // Copies, in the order SetTexts takes them. The getters return references into the trigger, so
    // the copies keep the other three texts steady while SetTexts writes there.
    std::string texts[4] = {trigger.Url(), trigger.UrlCamera(), trigger.UrlDescription(), trigger.CameraDescription()};
    texts[which] = value;
    trigger.SetTexts(texts[0], texts[1], texts[2], texts[3]);
    return "";
}

std::string SetAction(TriggerObject& trigger, const std::string& value) {
    // The whole word is compared, so 01 or 2.0 is refused and the cast below gets one of the
    // enum's three values: the word 2 gives '2' - '0' = 2, which is SetCamera.
    if (value != "1" && value != "2" && value != "3") return "an action is 1, 2 or 3";
    trigger.SetAction(static_cast<TriggerAction>(value[0] - '0'));
    return "";
}

std::string SetBoxSize(TriggerObject& trigger, const std::string& value) {
    Point3 size;
    std::string error = Point(value, size);
    if (error.empty()) trigger.SetBoxSize(size);
    return error;
}

std::string SetCamera(TriggerObject& trigger, const std::string& value) {
    INode* node = nullptr;
    std::string error = SceneNode(value, node);
    if (!error.empty()) return error;
    Object* object = node->GetNodeObject();
    if (!object || object->SuperClassID() != CameraSuperClass) return "\"" + value + "\" is no camera";
    // Reference 0 is the camera. It is set through the host's reference call and not by storing
    // the pointer, so that the host knows of the link and can report the node's changes.
    trigger.ReplaceReference(0, node);
    return "";
}

const struct {
    const char* name;
    Setter set;
} kFields[] = {
    {"action", SetAction},
    {"onMouseClick", SetTrigger<0>},
    {"onProximity", SetTrigger<1>},
    {"onBoundingBox", SetTrigger<2>},
    {"onLineOfSight", SetTrigger<3>},
    {"proximityDistance", SetNumber<&TriggerObject::SetProximityDistance>},
    {"boxSize", SetBoxSize},
    {"sightMode", SetChoice<&TriggerObject::SetSightMode>},
    {"viewpointAngle", SetNumber<&TriggerObject::SetViewpointAngle>},
    {"objectAngle", SetNumber<&TriggerObject::SetObjectAngle>},
    {"url", SetText<0>},
    {"urlCamera", SetText<1>},
    {"urlDescription", SetText<2>},
    {"cameraNode", SetCamera},
    {"cameraDescription", SetText<3>},
    {"animStartStop", SetChoice<&TriggerObject::SetAnimStartStop>},
};

// Indexed by the action's number, which starts at 1; slot 0 just keeps the others in place.
const char* const kActions[] = {"", "Hyperlink Jump", "Set Camera", "Animate"};

std::string Show(const TriggerObject& t) {
    const TriggerDefaults& f = t.Fields();
    std::string line = std::string("Trigger: ") + kActions[static_cast<int>(f.action)] + ", on";
    const struct {
        int on;
        const char* name;
    } triggers[] = {{f.onMouseClick, " Mouse Click"},
                    {f.onProximity, " Proximity"},
                    {f.onBoundingBox, " Aligned Bounding Box"},
                    {f.onLineOfSight, " Line of Sight"}};
    bool any = false;
    for (const auto& trigger : triggers)
        if (trigger.on) {
            // The names bring their own leading space, so a comma is all that goes between them:
            // two triggers read as "on Mouse Click, Line of Sight".
            line += std::string(any ? "," : "") + trigger.name;
            any = true;
        }
    if (!any) line += " nothing";
    line += ", proximity " + Decimal(f.proximityDistance) + ", box " + Decimal(f.boxSize.x) + " " +
            Decimal(f.boxSize.y) + " " + Decimal(f.boxSize.z) + (f.sightMode ? ", See and Seen" : ", See") +
            ", angles " + Decimal(f.viewpointAngle) + " " + Decimal(f.objectAngle);
    line += ", url \"" + t.Url() + "\" \"" + t.UrlCamera() + "\" \"" + t.UrlDescription() + "\"";
    line += ", camera " + std::string(t.CameraNode() ? t.CameraNode()->GetNodeName() : "none") + " \"" +
            t.CameraDescription() + "\"";
    line += f.animStartStop ? ", Stop" : ", Start";
    // The first entry, known by its address, follows Start or Stop after a space and the later
    // ones after a comma, as in "Stop Box, Lamp". Without entries the loop doesn't run, so front()
    // isn't called on an empty list.
    for (const TriggerObject::AnimEntry& e : t.Entries()) line += (&e == &t.Entries().front() ? " " : ", ") + e.label;
    if (t.Entries().empty()) line += " nothing";
    return line + "\n";
}

}  // namespace

// Returns the error, empty on success; printed text is appended to out. The word count is part of
// each match, so a set with too few words, like one with an unlisted field name, falls through to
// Unknown.
std::string TriggerObject::RunScriptCommand(const Words& words, std::string& out) {
    if (words.size() == 3 && words[0] == "set")
        for (const auto& field : kFields)
            if (words[1] == field.name) return field.set(*this, words[2]);
    if (words.size() == 2 && words[0] == "add") {
        INode* node = nullptr;
        std::string error = SceneNode(words[1], node);
        if (error.empty() && !AddEntry(node)) error = "\"" + words[1] + "\" holds this helper or is above it";
        return error;
    }
    if (words.size() == 1 && words[0] == "show") {
        out += Show(*this);
        return "";
    }
    return Unknown("trigger", words);
}
