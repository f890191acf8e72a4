// The filter command: runs an image filter of a loaded module on a bitmap, in place.
//
//   filter NAME CLASS [foreground=NAME] [frame=F] [range=A,B] [ID=VALUE ...]
//
// CLASS is the filter's class name. The frame (default 0) is filtered as part of the range
// (default the frame alone). The filter starts from its class's configuration kept in the scene.
// With settings, the filter's control dialog opens and is answered as a user would: a check box or
// radio button ID "on" or "off", a spinner its number, any other control the text; then OK, and
// the configuration is kept in the scene. A filter that fails before its first line is reported
// with the last message it logged.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "commandtable.h"
#include "dialoganswers.h"
#include "filterrunner.h"
#include "headless.h"
#include "namedbitmaps.h"
#include "superclass.h"
#include "systemlog.h"

namespace {

const char* const Usage = "usage: filter NAME CLASS [foreground=NAME] [frame=F] [range=A,B] [ID=VALUE ...]";

bool ToInt(const std::string& text, int& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || parsed < -2000000000L || parsed > 2000000000L) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

struct FilterRequest {
    std::string foreground;
    int frame = 0;
    int first = 0, last = 0;
    bool ranged = false;
    std::vector<ControlSetting> settings;
};

std::string ParseOption(const std::string& word, FilterRequest& request) {
    const size_t eq = word.find('=');
    const std::string key = word.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : word.substr(eq + 1);
    if (eq == std::string::npos) {
        return "\"" + word + "\" is not KEY=VALUE";
    }
    if (key == "foreground") {
        request.foreground = value;
        return "";
    }
    if (key == "frame") {
        return ToInt(value, request.frame) ? "" : "frame takes a whole number";
    }
    if (key == "range") {
        const size_t comma = value.find(',');
        request.ranged = true;
        return comma != std::string::npos && ToInt(value.substr(0, comma), request.first) &&
                       ToInt(value.substr(comma + 1), request.last)
                   ? ""
                   : "range takes A,B";
    }
    int id = 0;
    if (!ToInt(key, id) || id <= 0 || id > 0xFFFF) {
        return "\"" + word + "\" is not an option or ID=VALUE";
    }
    request.settings.push_back({id, value});
    return "";
}

const RegisteredClass* FilterClass(ShellSession& session, const std::string& className) {
    for (const RegisteredClass* found : session.Registry().OfSuperClass(ImageFilterSuperClass)) {
        if (found->className == className && found->descriptor) {
            return found;
        }
    }
    return nullptr;
}

// Opens the filter's dialog and answers it; an empty text when it was confirmed.
std::string AnswerDialog(ImageFilter& filter, const std::vector<ControlSetting>& settings) {
    std::string error;
    int depth = 0;
    headless::SetDialogDriver([&](HWND dialog) {
        if (depth++ > 0) {
            return;
        }
        for (const ControlSetting& setting : settings) {
            if (error.empty()) {
                error = SetDialogControl(dialog, setting);
            }
        }
        SendMessage(dialog, WM_COMMAND, error.empty() ? IDOK : IDCANCEL, 0);
    });
    const BOOL confirmed = filter.OpenControlDialog(nullptr);
    headless::SetDialogDriver(nullptr);
    if (error.empty() && !confirmed) {
        error = "the filter's dialog was not confirmed";
    }
    return error;
}

std::string RunFilter(ShellSession& session, const Words& words) {
    if (words.size() < 3) {
        return Usage;
    }
    FilterRequest request;
    for (size_t i = 3; i < words.size(); ++i) {
        const std::string error = ParseOption(words[i], request);
        if (!error.empty()) {
            return error;
        }
    }
    if (!request.ranged) {
        request.first = request.last = request.frame;
    }
    std::string error;
    Bitmap* source = Find(words[1], error);
    Bitmap* foreground = request.foreground.empty() ? nullptr : Find(request.foreground, error);
    if (!source || (!request.foreground.empty() && !foreground)) {
        return error;
    }
    ConnectStorages(session);
    const RegisteredClass* filterClass = FilterClass(session, words[2]);
    const std::unique_ptr<ImageFilter> filter(
        filterClass ? static_cast<ImageFilter*>(filterClass->descriptor->CreateInstanceForHost(FALSE)) : nullptr);
    if (!filter) {
        return "no image filter class named " + words[2];
    }
    RestoreFilterConfig(*filter, filterClass->classId);
    if (!request.settings.empty()) {
        error = AnswerDialog(*filter, request.settings);
        if (!error.empty()) {
            return error;
        }
        KeepFilterConfig(*filter, filterClass->classId);
    }
    FilterJob job;
    job.source = source;
    job.foreground = foreground;
    job.frames = {request.frame, request.first, request.last};
    const size_t logged = standin::TheSystemLog()->Entries().size();
    const FilterOutcome outcome = RunImageFilter(*filter, job);
    if (!outcome.rendered && outcome.lines > 0) {
        return words[2] + " stopped at line " + std::to_string(outcome.lines - 1);
    }
    if (!outcome.rendered) {
        const auto& entries = standin::TheSystemLog()->Entries();
        return words[2] + " failed" + (entries.size() > logged ? ": " + entries.back().text : "");
    }
    session.Out() << "filtered " << words[1] << " with " << words[2] << " at frame " << request.frame << "\n";
    return "";
}

const ShellCommand filterCommand("filter", "NAME CLASS [foreground=NAME] [frame=F] [range=A,B] [ID=VALUE ...]",
                                 "run an image filter on a bitmap", RunFilter);

}  // namespace
