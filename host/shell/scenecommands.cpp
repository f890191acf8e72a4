// The scene commands of plugin-host run:
//   create CLASS [NAME=VALUE ...]         a new object of the class (by class name) in a node,
//                                         parameters set at the current time by their names
//   click CLASS EVENT ... [right] [open] [view=N]
//                                         create by clicks in viewport N (0 top, the default):
//                                         the mouse events of mousewords.h; the name of the node
//                                         completed is printed. With open the creation stays
//                                         open for the next command (key backspace, more clicks),
//                                         else one still going ends with a right click
//   set NODE NAME=VALUE ...               set parameters of the node's object (one undo step)
//   move NODE X Y Z                       place the node at the current time
//   time TICKS | animate on|off           the current time, the animate mode
//   select NODE                           select the node alone (select X,Y ...: subobjectcommands.cpp)
//   nodes                                 list the nodes: name, parent, class, position, and
//                                         visibility, light and camera values when they matter
//   mesh NODE                             the object's mesh: counts, bounding box, material ids
//   save FILE | load FILE                 the scene file
//   undo | redo
// Parameters are named as the object names them (GetParameterName over its parameter block);
// a value is an integer, a number, or x,y,z for a point. An object without a block that takes
// script commands (scriptcommand.h) gets each NAME=VALUE as "set NAME VALUE". Nodes are named as
// in the scene.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <set>
#include <sstream>

#include "animate.h"
#include "cameraobject.h"
#include "commandtable.h"
#include "creation.h"
#include "hold.h"
#include "interface.h"
#include "lightobject.h"
#include "mousewords.h"
#include "sceneaccess.h"
#include "scenefile.h"
#include "scriptcommand.h"
#include "shellsession.h"
#include "simpleobject.h"
#include "subobjectcommands.h"
#include "interfacecontrols.h"

// The scene belongs to the session whose modules made its objects: it is reset when that session
// ends, before its modules go. A scene another session left (one that ended without its reset)
// is dropped without deleting anything.
static ShellSession* sceneOwner = nullptr;

IObjParam* SceneOf(ShellSession& session) {
    IObjParam* ip = GetCOREInterface();
    if (sceneOwner != &session) {
        if (sceneOwner) standin::AbandonScene(ip);
        sceneOwner = &session;
        session.BeforeUnload(&sceneOwner, [ip] {
            standin::ResetScene(ip);
            sceneOwner = nullptr;
        });
    }
    ClassRegistry* registry = &session.Registry();
    standin::SetClassLookup(ip, [registry](SClass_ID s, Class_ID c) -> PluginClassDescriptor* {
        const RegisteredClass* rc = registry->Find(s, c);
        return rc ? rc->descriptor : nullptr;
    });
    UseSessionFonts(session);
    return ip;
}

namespace {

bool ParseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end && *end == 0 && std::isfinite(out);
}

}  // namespace

bool ParsePoint(const std::string& text, Point3& p) {
    std::stringstream in(text);
    std::string part;
    double v[3];
    for (int i = 0; i < 3; ++i)
        if (!std::getline(in, part, ',') || !ParseNumber(part, v[i])) return false;
    if (std::getline(in, part, ',')) return false;
    p = Point3(v[0], v[1], v[2]);
    return true;
}

bool ParseScreen(const std::string& text, IPoint2& p) {
    size_t comma = text.find(',');
    double x = 0, y = 0;
    if (comma == std::string::npos || !ParseNumber(text.substr(0, comma), x) ||
        !ParseNumber(text.substr(comma + 1), y) || std::fabs(x) > 1e6 || std::fabs(y) > 1e6)
        return false;
    p = IPoint2(static_cast<int>(x), static_cast<int>(y));
    return true;
}

std::string SetParameters(BaseObject* obj, TimeValue t, const Words& words, size_t first) {
    IParamArray* array = obj->GetParamBlock();
    IParamBlock* block = array ? array->GetParamBlock() : nullptr;
    for (size_t w = first; w < words.size(); ++w) {
        size_t eq = words[w].find('=');
        if (eq == std::string::npos || eq == 0) return "expected NAME=VALUE, got \"" + words[w] + "\"";
        std::string name = words[w].substr(0, eq), value = words[w].substr(eq + 1);
        std::string textError;
        if (SetTextParameter(obj, name, value, textError)) {
            if (!textError.empty()) return textError;
            continue;
        }
        if (!block) {
            auto* target = dynamic_cast<ScriptCommandTarget*>(obj);
            if (!target) return "the object has no parameters";
            std::string out;
            std::string error = target->RunScriptCommand({"set", name, value}, out);
            if (!error.empty()) return error;
            continue;
        }
        int index = -1;
        for (int i = 0; i < block->NumParams() && index < 0; ++i)
            if (obj->GetParameterName(i) == name.c_str()) index = i;
        if (index < 0) return "the object has no parameter \"" + name + "\"";
        ParamType type = block->GetParameterType(index);
        if (type == TYPE_POINT3 || type == TYPE_RGBA) {
            Point3 p;
            if (!ParsePoint(value, p)) return "\"" + value + "\" is not a point x,y,z";
            block->SetValue(index, t, p);
            continue;
        }
        double v;
        if (!ParseNumber(value, v)) return "\"" + value + "\" is not a number";
        if (type == TYPE_INT || type == TYPE_BOOL) {
            if (v != std::floor(v) || std::fabs(v) > 2147483647.0) return "\"" + value + "\" is not an integer";
            block->SetValue(index, t, static_cast<int>(v));
        } else {
            if (std::fabs(v) > 3.0e38) return "\"" + value + "\" is out of range";
            block->SetValue(index, t, static_cast<float>(v));
        }
    }
    return "";
}

PluginClassDescriptor* FindClass(ShellSession& session, const std::string& name, std::string& error) {
    const RegisteredClass* rc = session.Registry().FindByName(name);
    if (!rc) error = "no module offers a class named \"" + name + "\"";
    return rc ? rc->descriptor : nullptr;
}

INode* FindNode(IObjParam* ip, const std::string& name, std::string& error) {
    INode* node = ip->GetINodeByName(name.c_str());
    if (!node) error = "no node named \"" + name + "\"";
    return node;
}

namespace {

std::string RunCreate(ShellSession& session, const Words& words) {
    if (words.size() < 2) return "usage: create CLASS [NAME=VALUE ...]";
    IObjParam* ip = SceneOf(session);
    std::string error;
    PluginClassDescriptor* cd = FindClass(session, words[1], error);
    if (!cd) return error;
    // Snaps and font loaders are no Animatables: their instances must not be taken for one.
    SClass_ID kind = cd->GetSuperClassCode();
    if (kind == SnapSuperClass || kind == FontLoaderSuperClass) return "class \"" + words[1] + "\" makes no scene object";
    auto* anim = static_cast<Animatable*>(cd->CreateInstanceForHost(FALSE));
    auto* obj = dynamic_cast<Object*>(anim);
    if (!obj) {
        if (anim) anim->DeleteThis();
        return "class \"" + words[1] + "\" makes no scene object";
    }
    error = SetParameters(obj, ip->CurrentTime(), words, 2);
    if (!error.empty()) {
        obj->DeleteThis();
        return error;
    }
    theHold.Begin();
    INode* node = ip->CreateObjectNode(obj);
    ip->SelectNode(node);
    theHold.Accept("Create");
    session.RedrawLater();
    session.Out() << node->GetNodeName() << "\n";
    return "";
}

// The clicks go to the creation command of the class, which a command before may have left
// open; with "open" it stays open after them, else a creation still going is ended by a right
// click and the command is left. "open" without clicks only starts the command, whose panel then
// takes presses and spins.
std::string RunClick(ShellSession& session, const Words& words) {
    if (words.size() < 3) return "usage: click CLASS [EVENT ...] [right] [open] [view=N]";
    IObjParam* ip = SceneOf(session);
    std::string error;
    PluginClassDescriptor* cd = FindClass(session, words[1], error);
    if (!cd) return error;
    Words events = words;
    const bool open = events.back() == "open";
    if (open) events.pop_back();
    std::vector<standin::MouseInput> inputs;
    int view = -1;
    error = ParseMouseWords(events, 2, inputs, view);
    if (!error.empty()) return error;
    if (!open && inputs.empty()) return "usage: click CLASS [EVENT ...] [right] [open] [view=N]";
    if (standin::CurrentCreationClass(ip) != cd) standin::StartCreation(ip, cd);
    const int before = standin::CreationOutcome(ip).completed;
    const std::vector<INode*> nodesBefore = ip->AllNodes();
    ViewExp* vpt = ip->GetViewport(view < 0 ? 0 : view);
    for (const standin::MouseInput& input : inputs) standin::SendMouse(ip, vpt, input);
    if (!open && standin::InMouseCycle(ip))
        standin::SendMouse(ip, vpt, {standin::MouseAction::RightClick, inputs.empty() ? IPoint2() : inputs.back().m, 0});
    ip->ReleaseViewport(vpt);
    const standin::CreationTally outcome = standin::CreationOutcome(ip);
    if (!open) standin::EndCreation(ip);
    if (outcome.completed > before) {
        session.Out() << outcome.last->GetNodeName() << "\n";
        return "";
    }
    if (open) return "";
    // A class's own creation mode tells the host nothing: what it made is what is new.
    bool made = false;
    for (INode* node : ip->AllNodes())
        if (std::find(nodesBefore.begin(), nodesBefore.end(), node) == nodesBefore.end()) {
            session.Out() << node->GetNodeName() << "\n";
            made = true;
        }
    if (made) return "";
    return outcome.error.empty() ? "the creation was aborted" : outcome.error;
}

std::string RunSet(ShellSession& session, const Words& words) {
    if (words.size() < 3) return "usage: set NODE NAME=VALUE ...";
    IObjParam* ip = SceneOf(session);
    std::string error;
    INode* node = FindNode(ip, words[1], error);
    if (!node) return error;
    if (!node->GetNodeObject()) return "node \"" + words[1] + "\" has no object";
    theHold.Begin();
    error = SetParameters(node->GetNodeObject(), ip->CurrentTime(), words, 2);
    if (!error.empty()) {
        theHold.Cancel();
        return error;
    }
    theHold.Accept("Parameter Change");
    ip->RedrawViewports(ip->CurrentTime());
    return "";
}

// The node named by words[1] and the three numbers after it, each passing `fits`; an error text,
// empty when all is well.
std::string NodeAndTriple(IObjParam* ip, const Words& words, bool (*fits)(double), const char* what, INode*& node,
                          double* v) {
    std::string error;
    node = FindNode(ip, words[1], error);
    if (!node) return error;
    for (int i = 0; i < 3; ++i)
        if (!ParseNumber(words[2 + i], v[i]) || !fits(v[i])) return "\"" + words[2 + i] + "\" is not " + what;
    return "";
}

std::string RunMove(ShellSession& session, const Words& words) {
    if (words.size() != 5) return "usage: move NODE X Y Z";
    IObjParam* ip = SceneOf(session);
    INode* node = nullptr;
    double v[3];
    const std::string error = NodeAndTriple(ip, words, [](double) { return true; }, "a number", node, v);
    if (!error.empty()) return error;
    TimeValue t = ip->CurrentTime();
    Matrix3 tm = node->GetNodeTransform(t);
    tm.SetTrans(Point3(v[0], v[1], v[2]));
    theHold.Begin();
    node->SetNodeTransform(t, tm);
    theHold.Accept("Move");
    ip->RedrawViewports(t);
    return "";
}

// Sets the node's scale factors along its own axes; while animating, a key at the current time.
std::string RunScale(ShellSession& session, const Words& words) {
    if (words.size() != 5) return "usage: scale NODE X Y Z";
    IObjParam* ip = SceneOf(session);
    INode* node = nullptr;
    double v[3];
    const std::string error = NodeAndTriple(
        ip, words, [](double f) { return f != 0.0 && std::fabs(f) <= 1e6; }, "a scale factor", node, v);
    if (!error.empty()) return error;
    const TimeValue t = ip->CurrentTime();
    const ScaleValue factors(Point3(v[0], v[1], v[2]));
    node->GetTransformController().GetScaleController()->SetControllerValue(t, &factors, 1, 1);
    node->NotifyTransformChanged();
    ip->RedrawViewports(t);
    return "";
}

std::string RunTime(ShellSession& session, const Words& words) {
    double t;
    if (words.size() != 2 || !ParseNumber(words[1], t) || t != std::floor(t) || std::fabs(t) > 2e9)
        return "usage: time TICKS";
    SceneOf(session)->SetTime(static_cast<TimeValue>(t));
    return "";
}

std::string RunAnimate(ShellSession& session, const Words& words) {
    SceneOf(session);
    if (words.size() == 2 && words[1] == "on") AnimateOn();
    else if (words.size() == 2 && words[1] == "off") AnimateOff();
    else return "usage: animate on|off";
    return "";
}

std::string RunSelect(ShellSession& session, const Words& words) {
    IPoint2 screen;
    if (words.size() >= 2 && ParseScreen(words[1], screen)) return RunSubObjectSelect(session, words);
    if (words.size() != 2) return "usage: select NODE";
    IObjParam* ip = SceneOf(session);
    std::string error;
    INode* node = FindNode(ip, words[1], error);
    if (!node) return error;
    ip->SelectNode(node);
    return "";
}

std::string Coordinates(const Point3& p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%g, %g, %g)", p.x, p.y, p.z);
    return text;
}

// A light's or camera's values at t, a hidden node's visibility; empty for anything else.
std::string NodeValues(INode* node, TimeValue t) {
    char text[256] = "";
    std::string out;
    if (const float v = node->GetVisibility(t); v < 1.0f) {
        std::snprintf(text, sizeof text, "  visibility %g", v);
        out += text;
    }
    Object* object = node->GetNodeObject();
    if (auto* light = dynamic_cast<LightObject*>(object)) {
        const Color c = light->GetRGBColor(t);
        std::snprintf(text, sizeof text, "  light %s  intensity %g  colour (%g, %g, %g)",
                      light->GetUseLight() ? "on" : "off", light->GetIntensity(t), c.r, c.g, c.b);
        out += text;
        if (light->Type() == DIR_LIGHT) {
            std::snprintf(text, sizeof text, "  sizes %g - %g%s", light->GetLightInnerSize(t), light->GetLightOuterSize(t),
                          light->GetLightUnbounded() ? "  unbounded" : "");
            out += text;
        }
    } else if (auto* camera = dynamic_cast<CameraObject*>(object)) {
        std::snprintf(text, sizeof text, "  camera fov %g", camera->GetFOV(t));
        out += text;
        if (camera->GetManualClip())
            std::snprintf(text, sizeof text, "  clip %g - %g", camera->GetClipDist(t, CAM_HITHER_CLIP),
                          camera->GetClipDist(t, CAM_YON_CLIP));
        else
            std::snprintf(text, sizeof text, "  clip off");
        out += text;
    }
    return out;
}

std::string RunNodes(ShellSession& session, const Words& words) {
    if (words.size() != 1) return "usage: nodes";
    IObjParam* ip = SceneOf(session);
    for (INode* node : ip->AllNodes()) {
        CStr cls;
        if (node->GetNodeObject()) node->GetNodeObject()->GetClassName(cls);
        INode* parent = node->GetParentNode();
        session.Out() << node->GetNodeName() << "  parent " << (parent && !parent->IsRootNode() ? parent->GetNodeName() : "-")
                      << "  class \"" << cls.data() << "\"  at "
                      << Coordinates(node->GetNodeTransform(ip->CurrentTime()).GetTrans())
                      << NodeValues(node, ip->CurrentTime()) << "\n";
    }
    return "";
}

std::string RunMesh(ShellSession& session, const Words& words) {
    if (words.size() != 2) return "usage: mesh NODE";
    IObjParam* ip = SceneOf(session);
    std::string error;
    INode* node = FindNode(ip, words[1], error);
    if (!node) return error;
    TimeValue t = ip->CurrentTime();
    Object* obj = node->EvalWorldState(t).obj;
    auto* geom = dynamic_cast<GeomObject*>(obj);
    int needDelete = 0;
    Mesh* mesh = geom ? geom->GetRenderMesh(t, node, needDelete) : nullptr;
    if (!mesh) return "node \"" + words[1] + "\" has no mesh";
    mesh->buildBoundingBox();
    Box3 box = mesh->getBoundingBox();
    std::set<int> ids;
    for (const Face& f : mesh->faces) ids.insert(f.getMatID());
    std::ostream& out = session.Out();
    out << node->GetNodeName() << ": " << mesh->getNumVerts() << " vertices, " << mesh->getNumFaces() << " faces, "
        << mesh->getNumTVerts() << " texture vertices, box ";
    out << (mesh->getNumVerts() ? Coordinates(box.pmin) + " - " + Coordinates(box.pmax) : std::string("empty"));
    out << ", material ids";
    for (int id : ids) out << " " << id;
    out << "\n";
    if (needDelete) delete mesh;
    return "";
}

std::string RunSave(ShellSession& session, const Words& words) {
    if (words.size() != 2) return "usage: save FILE";
    std::string error;
    return SceneFile::Save(SceneOf(session), words[1], &error) ? "" : error;
}

std::string RunLoad(ShellSession& session, const Words& words) {
    if (words.size() != 2) return "usage: load FILE";
    std::string error;
    IObjParam* ip = SceneOf(session);
    if (!SceneFile::Load(ip, words[1], &error)) return words[1] + ": " + error;
    ip->RedrawViewports(ip->CurrentTime());
    return "";
}

std::string RunUndo(ShellSession& session, const Words& words) {
    if (words.size() != 1) return "usage: undo";
    return SceneOf(session)->Undo() ? "" : "nothing to undo";
}

std::string RunRedo(ShellSession& session, const Words& words) {
    if (words.size() != 1) return "usage: redo";
    return SceneOf(session)->Redo() ? "" : "nothing to redo";
}

const ShellCommand createCommand("create", "CLASS [NAME=VALUE ...]", "create an object by class name", RunCreate, true);
const ShellCommand clickCommand("click", "CLASS [EVENT ...] [right] [open] [view=N]",
                                "create an object by clicks in a viewport (open alone: start its creation)",
                                RunClick);
const ShellCommand setCommand("set", "NODE NAME=VALUE ...", "set parameters of a node's object", RunSet);
const ShellCommand moveCommand("move", "NODE X Y Z", "place a node", RunMove);
const ShellCommand scaleCommand("scale", "NODE X Y Z", "scale a node along its own axes", RunScale);
const ShellCommand timeCommand("time", "TICKS", "set the current time", RunTime);
const ShellCommand animateCommand("animate", "on|off", "switch the animate mode", RunAnimate);
const ShellCommand selectCommand("select", "NODE | X,Y [X2,Y2] [add|remove|toggle] [view=N]",
                                 "select a node, or sub-objects at a point or in a region", RunSelect);
const ShellCommand nodesCommand("nodes", "", "list the scene's nodes", RunNodes);
const ShellCommand meshCommand("mesh", "NODE", "print a summary of a node's mesh", RunMesh);
const ShellCommand saveCommand("save", "FILE", "save the scene file", RunSave);
const ShellCommand loadCommand("load", "FILE", "load a scene file in place of the scene", RunLoad);
const ShellCommand undoCommand("undo", "", "undo the last step", RunUndo);
const ShellCommand redoCommand("redo", "", "redo the last undone step", RunRedo);

}  // namespace
