/*
 * Breaks a hot spot's action text into elements and sorts targets by kind. SplitActionText finds
 * the boundaries and has ParseElement separate options from target; KindOfTarget and HasOption
 * then work on the parsed parts. All of it is plain text search, with no state kept between calls.
 */
#include "actiontext.h"

#include <cstring>

namespace {

bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

ActionElement ParseElement(const std::string& text) {
    ActionElement element;
    size_t start = 0;
    while (start < text.size() && Blank(text[start])) ++start;
    if (start < text.size() && text[start] == '(') {
        // The options run on through the target, so HasOption also finds a keyword that stands in
        // the target.
        element.options = text.substr(start);
        const size_t close = text.find(')', start);
        // Without a closing parenthesis the target is empty.
        start = close == std::string::npos ? text.size() : close + 1;
        while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
    }
    size_t end = text.size();
    while (end > start && Blank(text[end - 1])) --end;
    element.target = text.substr(start, end - start);
    return element;
}

bool HasAny(const std::string& target, std::initializer_list<const char*> endings) {
    // A match counts anywhere in the target, so a program name followed by parameters is still
    // recognised.
    for (const char* ending : endings)
        if (target.find(ending) != std::string::npos) return true;
    return false;
}

}  // namespace

std::vector<ActionElement> SplitActionText(const std::string& text) {
    std::vector<ActionElement> elements;
    bool quoted = false;
    size_t start = 0;
    // The extra pass at the text's size closes the last element. In "a;b";c the elements end at 5
    // and 7, and the quotes stay in the target.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] == '"') quoted = !quoted;
        if (i < text.size() && (text[i] != ';' || quoted)) continue;
        // A trailing ';' stops here too, and a;;b gives only a.
        if (i == start) break;
        ActionElement element = ParseElement(text.substr(start, i - start));
        element.end = i;
        elements.push_back(std::move(element));
        start = i + 1;
    }
    return elements;
}

TargetKind KindOfTarget(const std::string& target) {
    // Later tests override earlier ones: x.avi.exe is a program, and a leading '#' wins over all
    // endings.
    TargetKind kind = TargetKind::Document;
    if (HasAny(target, {".wav", ".WAV", ".Wav", ".mid", ".MID", ".Mid"})) kind = TargetKind::Sound;
    if (HasAny(target, {".avi", ".AVI", ".Avi"})) kind = TargetKind::Movie;
    if (HasAny(target, {".avt", ".AVT", ".Avt", ".dib", ".DIB", ".Dib"})) kind = TargetKind::Avatar;
    if (HasAny(target, {".pan", ".PAN", ".Pan"})) kind = TargetKind::Panorama;
    if (HasAny(target, {".exe", ".EXE", ".Exe", ".com", ".COM", ".Com"})) kind = TargetKind::Program;
    if (!target.empty() && target[0] == '#') kind = TargetKind::Script;
    return kind;
}

bool HasOption(const ActionElement& element, const char* keyword) {
    return element.options.find(keyword) != std::string::npos;
}
