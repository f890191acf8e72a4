/*
 * Turns the headless platform's record lists into text lines by remembering how far into each list
 * it has read. The constructor notes the current lengths, and each PrintNew call prints what lies
 * past them and moves them up. Output is grouped by kind, so the order in which, say, a sound and
 * a launch happened does not show within one call.
 */
#include "platformrecords.h"

#include <string>
#include <vector>

#include "headless.h"
#include "headless_multimedia.h"

namespace {

// A record list that got shorter was cleared: all it holds is new. (One kept at its limit keeps
// its length, so what passes the limit between two prints is missed.)
template <typename Record, typename Print>
void PrintSince(const std::vector<Record>& records, size_t& seen, Print print) {
    // With seen at 5 and a list now holding 2, printing restarts at 0 and shows both.
    if (records.size() < seen) seen = 0;
    for (size_t i = seen; i < records.size(); ++i) print(records[i]);
    // seen refers to the caller's member, so this is what stops the next call repeating these
    // records.
    seen = records.size();
}

// One line, whatever the text holds.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    // Each CR or LF becomes its own space, so a CR LF pair leaves two.
    for (char c : text) quoted += c == '\r' || c == '\n' ? ' ' : c;
    return quoted + "\"";
}

const char* AnswerName(int answer) {
    // Indexed by the Win32 answer ids, IDOK (1) to IDNO (7); the order must match them.
    static const char* const names[] = {"none", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
    return answer >= 0 && answer < 8 ? names[answer] : "other";
}

}  // namespace

PlatformRecordPrinter::PlatformRecordPrinter()
    : sounds(headless::Sounds().size()), mciCommands(headless::MciCommands().size()),
      launches(headless::Launches().size()), messageBoxes(headless::MessageBoxes().size()) {}

void PlatformRecordPrinter::PrintNew(std::ostream& out) {
    PrintSince(headless::Sounds(), sounds, [&](const headless::SoundRecord& sound) {
        if (sound.sound.empty())
            out << "sound stopped\n";
        else
            out << "sound " << Quoted(sound.sound) << "\n";
    });
    PrintSince(headless::MciCommands(), mciCommands, [&](const headless::MciRecord& mci) {
        out << "mci " << Quoted(mci.command);
        if (mci.result) out << " failed (" << mci.result << ")";
        out << "\n";
    });
    PrintSince(headless::Launches(), launches, [&](const headless::LaunchRecord& launch) {
        out << "launch " << Quoted(launch.file);
        if (!launch.parameters.empty()) out << " " << Quoted(launch.parameters);
        out << " (show " << launch.showCommand;
        if (!launch.directory.empty()) out << ", folder " << Quoted(launch.directory);
        out << ")";
        // The failed flag decides here, whereas an MCI record counts as failed on any nonzero
        // result.
        if (launch.failed) out << " failed (" << launch.result << ")";
        out << "\n";
    });
    PrintSince(headless::MessageBoxes(), messageBoxes, [&](const headless::MessageBoxRecord& box) {
        out << "message box " << Quoted(box.caption) << ": " << Quoted(box.text) << " answered "
            << AnswerName(box.answer) << "\n";
    });
}
