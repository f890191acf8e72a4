/*
 * Turns the words of a script command into changes to a level-of-detail or inline helper, or into
 * a line describing it. RunScriptCommand picks a case by word count and name, has the parsers
 * check the values, and touches the helper only once they have all passed. Words that fit no case
 * end in Unknown, which builds the error.
 */
#include "helperscript.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "inlineobject.h"
#include "interface.h"
#include "lodobject.h"

namespace helperscript {

std::string Number(const std::string& text, float& value) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so "5cm" leaves end on the c and is
    // refused. Empty text needs its own test because end then already points at the terminator.
    // Infinities and NaN parse but fail isfinite.
    if (text.empty() || *end != 0 || !std::isfinite(v) || std::fabs(v) > 1.0e7)
        return "\"" + text + "\" is not a number of at most 1e7";
    value = static_cast<float>(v);
    return "";
}

std::string Flag(const std::string& text, int& value) {
    if (text != "0" && text != "1") return "\"" + text + "\" is not 0 or 1";
    value = text == "1";
    return "";
}

std::string Point(const std::string& text, Point3& value) {
    std::stringstream in(text);
    std::string part;
    float v[3];
    // Too few parts ("1,2") and an empty part ("1,,3") both fail here. The parts gather in v, so
    // value keeps its old content on an error.
    for (float& c : v)
        if (!std::getline(in, part, ',') || !Number(part, c).empty()) return "\"" + text + "\" is not a point x,y,z";
    if (std::getline(in, part, ',')) return "\"" + text + "\" is not a point x,y,z";
    value = Point3(v[0], v[1], v[2]);
    return "";
}

std::string SceneNode(const std::string& name, INode*& node) {
    node = GetCOREInterface()->GetINodeByName(name.c_str());
    return node ? "" : "no node named \"" + name + "\"";
}

std::string Unknown(const char* helper, const Words& words) {
    // Three words starting with "set" have the right form, so the name is at fault. Otherwise the
    // count leaves out the command word: a lone "add" is reported with 0 words.
    if (words.size() == 3 && words[0] == "set")
        return std::string("the ") + helper + " has no value \"" + words[1] + "\"";
    return std::string("the ") + helper + " takes no \"" + (words.empty() ? "" : words[0]) + "\" with " +
           std::to_string(words.empty() ? 0 : words.size() - 1) + " words";
}

std::string Decimal(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace helperscript

using namespace helperscript;

namespace {

std::string SetIconSizeFrom(IconHelper& helper, const std::string& value) {
    float size = 0.0f;
    std::string error = Number(value, size);
    if (error.empty()) helper.SetIconSize(size);
    return error;
}

}  // namespace

std::string LODObject::RunScriptCommand(const Words& words, std::string& out) {
    if (words.size() == 3 && words[0] == "set" && words[1] == "iconSize") return SetIconSizeFrom(*this, words[2]);
    if ((words.size() == 2 || words.size() == 3) && words[0] == "add") {
        INode* node = nullptr;
        float distance = 0.0f;
        std::string error = SceneNode(words[1], node);
        if (error.empty() && words.size() == 3) error = Number(words[2], distance);
        // Number accepts negative values, so the lower limit is checked here, before the member is
        // added.
        if (error.empty() && distance < 0.0f) error = "a distance is not below 0";
        if (!error.empty()) return error;
        if (!AddMember(node)) return "\"" + words[1] + "\" holds this helper or is above it";
        // The new member is the last reference, hence the index NumRefs() - 1.
        SetMemberDistance(NumRefs() - 1, distance);
        return "";
    }
    if (words.size() == 1 && words[0] == "show") {
        out += "LOD: icon size " + Decimal(IconSize()) + ", members";
        // The first member is recognised by its address, so m must stay a reference: a copy would
        // never match.
        for (const Member& m : Members()) out += (&m == &Members().front() ? " " : ", ") + m.label;
        if (Members().empty()) out += " none";
        out += "\n";
        return "";
    }
    return Unknown("LOD helper", words);
}

std::string InlineObject::RunScriptCommand(const Words& words, std::string& out) {
    if (words.size() == 3 && words[0] == "set" && words[1] == "iconSize") return SetIconSizeFrom(*this, words[2]);
    if (words.size() == 3 && words[0] == "set" && words[1] == "url") {
        SetUrl(words[2]);
        return "";
    }
    if (words.size() == 1 && words[0] == "show") {
        out += "Inline: icon size " + Decimal(IconSize()) + ", url \"" + Url() + "\"\n";
        return "";
    }
    return Unknown("inline helper", words);
}
