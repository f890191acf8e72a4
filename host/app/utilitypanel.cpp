/*
 * Keeps at most one utility open per interface, with the open one held in the interface's state.
 * Opening closes the previous utility first, and a utility can close itself through the IUtil it
 * receives, which leads back to the same CloseUtility.
 */
#include "utilitypanel.h"

#include "interfacestate.h"

namespace {

class UtilityPanel : public IUtil {
public:
    explicit UtilityPanel(Interface* ip) : ip(ip) {}
    void CloseUtility() override { standin::CloseUtility(ip); }

private:
    Interface* ip;
};

}  // namespace

namespace standin {

void OpenUtility(Interface* ip, UtilityPluginBase* utility) {
    CloseUtility(ip);
    InterfaceState& state = StateOf(ip);
    // Made on first use and then kept, so later utilities get the same panel pointer.
    if (!state.utilityPanel) state.utilityPanel = std::make_unique<UtilityPanel>(ip);
    state.openUtility = utility;
    if (utility) utility->BeginEditParams(ip, state.utilityPanel.get());
}

void CloseUtility(Interface* ip) {
    InterfaceState& state = StateOf(ip);
    // Cleared first, so that a utility that closes itself from EndEditParams ends once.
    UtilityPluginBase* utility = state.openUtility;
    state.openUtility = nullptr;
    if (!utility) return;
    utility->EndEditParams(ip, state.utilityPanel.get());
    // Comes last, since the utility may free itself here.
    utility->DeleteThis();
}

UtilityPluginBase* OpenedUtility(Interface* ip) {
    return StateOf(ip).openUtility;
}

}  // namespace standin
