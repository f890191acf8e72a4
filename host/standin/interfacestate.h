// The stand-in's state behind Interface: what the interface's services keep between calls.
// Private to the host's libraries; tests and the shell use interfacecontrols.h.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "color.h"
#include "hostapi.h"
#include "interface.h"
#include "nodenameindex.h"
#include "utilityplugin.h"
#include "zbufferrenderer.h"

class InterfaceState {
public:
    // All four viewport windows side by side in the main window, as modules that walk them expect.
    void MakeViewportWindows(HWND mainWindow) {
        for (ViewExp* v : viewports) v->CreateWindowIn(mainWindow);
    }

    std::vector<std::string> prompts;
    std::vector<std::string> promptStack;
    TimeValue now = 0;
    Interval animRange;
    int frameRate = 30;
    int redraws = 0;
    // What the next redraw displays: every node, or the nodes changed since the last one (with
    // their tokens) when it is at the time the last one drew.
    bool redrawAll = true;
    TimeValue drawnAt = 0;
    std::vector<std::pair<INode*, std::shared_ptr<bool>>> changedNodes;
    DWORD lastRedrawFlags = 0;
    std::vector<std::pair<TimeValue, int>> foregroundFlags;
    std::vector<RedrawCallback*> redrawCallbacks;
    INode* root = nullptr;
    NodeNameIndex nodeNames;
    int tempNodes = 0;
    std::vector<INode*> selection;
    int localSubObjectFrame = 0;
    ViewExp* viewports[NumViewports] = {};
    int active = 3;
    int viewportsOut = 0;
    std::vector<CommandMode*> modes;
    // The mouse cycle of the current mode: its procedure as asked once, its points per cycle, and
    // the clicks of the cycle in progress (-1 outside a cycle).
    MouseCallBack* mouseProc = nullptr;
    CommandMode* mouseMode = nullptr;
    int cyclePoints = 0;
    int cycleClicks = -1;
    ViewExp* mouseView = nullptr;  // where the input being handed on came from
    ViewExp* cycleView = nullptr;  // where the last input came from, and its point
    IPoint2 cyclePoint;
    EventRouter deleteRouter;
    std::unique_ptr<CommandMode> creationMode;
    PluginClassDescriptor* customCreation = nullptr;
    int selectionCrossing = 1;
    int subObjectLevel = 0;
    XFormModes transformModes;
    std::vector<std::pair<int, int>> transformButtons;
    std::vector<int> transformActive;
    std::vector<int> progress;
    int progressOn = 0;
    int cancel = 0;
    std::function<PluginClassDescriptor*(SClass_ID, Class_ID)> classLookup;
    Animatable* sceneData = nullptr;
    BaseObject* edited = nullptr;
    IRollupWindow* panel = nullptr;
    std::vector<HWND> panelWindows;
    INode* creationNode = nullptr;
    INode* activeGrid = nullptr;
    std::string sceneFileName;
    int saveRequired = 0;
    Color ambientLight;
    HWND mainWindow = nullptr;
    bool acceleratorsOn = true;
    bool angleSnapOn = false;
    float angleSnapStep = 5.0f;  // degrees
    std::unique_ptr<Renderer> productionRenderer = std::make_unique<ZBufferRenderer>(true);
    std::unique_ptr<Renderer> draftRenderer = std::make_unique<ZBufferRenderer>(false);
    Renderer* openRenderer = nullptr;
    RenderSettings renderSettings;
    std::vector<std::string> mapPaths;
    std::unique_ptr<IUtil> utilityPanel;
    UtilityPluginBase* openUtility = nullptr;
    std::string stickyPrompt;
    bool stickyShown = false;
};

HOST_API InterfaceState& StateOf(Interface* ip);
