// panorama-input is the viewer module's command, but only the shell may end an MCI play (the
// platform never ends one itself): for mci-done it ends the current play, then the module
// delivers the end's notice to its engine.
#include <string>

#include "commandtable.h"
#include "headless_multimedia.h"
#include "modulecommands.h"

namespace {

std::string RunPanoramaInput(ShellSession& session, const Words& words) {
    const auto commands = ModuleCommands(session);
    const auto offered = commands.find(words[0]);
    if (offered == commands.end()) return "panorama-input needs the panorama viewer module";
    if (words.size() == 2 && words[1] == "mci-done" && !headless::EndMciPlay()) return "no MCI play to end";
    return RunModuleCommand(session, *offered->second.source, words);
}

const ShellCommand panoramaInputCommand(
    "panorama-input", "key NAME [ctrl] [shift] | drag X,Y X,Y | click X,Y | dblclick X,Y | mci-done",
    "send a key, a mouse gesture or the end of the MCI play to the current panorama window", RunPanoramaInput);

}  // namespace
