/*
 * Reads and writes the state behind an Interface for code that works beside its methods, reaching
 * it through StateOf. The setters only store values: none of them redraws, notifies or records
 * undo. The lists handed back by reference are the live ones, so they go on changing as the
 * interface records more.
 */
#include "interfacecontrols.h"

#include <algorithm>

#include "interfacestate.h"

namespace standin {

const std::vector<std::string>& PromptHistory(Interface* ip) {
    return StateOf(ip).prompts;
}

// A sticky prompt covers the stack until it is removed: with "Pick" on the stack and "Wait" sticky
// this gives "Wait", and "Pick" again after RemoveStickyPrompt. Timed prompts reach only the
// history.
std::string GetPrompt(Interface* ip) {
    const InterfaceState& s = StateOf(ip);
    if (s.stickyShown) return s.stickyPrompt;
    return s.promptStack.empty() ? std::string() : s.promptStack.back();
}

int RedrawCount(Interface* ip) {
    return StateOf(ip).redraws;
}

DWORD LastRedrawFlags(Interface* ip) {
    return StateOf(ip).lastRedrawFlags;
}

const std::vector<std::pair<TimeValue, int>>& ForegroundFlags(Interface* ip) {
    return StateOf(ip).foregroundFlags;
}

int OpenTempNodes(Interface* ip) {
    return StateOf(ip).tempNodes;
}

int OpenViewports(Interface* ip) {
    return StateOf(ip).viewportsOut;
}

const std::vector<int>& ProgressUpdates(Interface* ip) {
    return StateOf(ip).progress;
}

int ProgressActive(Interface* ip) {
    return StateOf(ip).progressOn;
}

void SetUseLocalSubObjectFrame(Interface* ip, int local) {
    StateOf(ip).localSubObjectFrame = local ? 1 : 0;
}

void SetMapPaths(Interface* ip, const std::vector<std::string>& folders) {
    StateOf(ip).mapPaths = folders;
}

// An index out of range is ignored, so GetActiveViewport keeps a valid one.
void SetActiveViewport(Interface* ip, int i) {
    if (i >= 0 && i < NumViewports) StateOf(ip).active = i;
}

void SetClassLookup(Interface* ip, ClassLookup lookup) {
    StateOf(ip).classLookup = std::move(lookup);
}

PluginClassDescriptor* FindClass(Interface* ip, SClass_ID superClass, Class_ID classId) {
    const InterfaceState& s = StateOf(ip);
    return s.classLookup ? s.classLookup(superClass, classId) : nullptr;
}

// The root is not searched. When several nodes show the object, the first in tree order wins.
INode* FindNodeOfObject(Interface* ip, ReferenceTarget* obj) {
    std::vector<INode*> nodes = ip->AllNodes();
    auto it = std::find_if(nodes.begin(), nodes.end(), [obj](INode* n) { return n->GetNodeObject() == obj; });
    return it == nodes.end() ? nullptr : *it;
}

// This drops the creation node too, so SetCreationNode must come after it.
void SetEditedObject(Interface* ip, BaseObject* obj) {
    InterfaceState& s = StateOf(ip);
    s.edited = obj;
    s.creationNode = nullptr;
}

BaseObject* GetEditedObject(Interface* ip) {
    return StateOf(ip).edited;
}

void SetCreationNode(Interface* ip, INode* node) {
    StateOf(ip).creationNode = node;
}

INode* CreationNode(Interface* ip) {
    return StateOf(ip).creationNode;
}

}  // namespace standin
