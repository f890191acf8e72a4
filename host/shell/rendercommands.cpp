// The render commands of plugin-host run:
//   camera NAME X,Y,Z TX,TY,TZ [fov=DEG]   a free camera at X,Y,Z looking at TX,TY,TZ, world Z up
//                                           (horizontal field of view, 45 degrees by default);
//                                           a camera of that name already there is aimed again
//                                           at the current time (keys while animating)
//   light omni|spot|directional NAME X,Y,Z [colour=R,G,B] [intensity=F]
//                                           a light at X,Y,Z; spot and directional lights shine
//                                           towards the origin; colour levels 0 to 255
//   material NODE R,G,B                     a standard material of that diffuse and ambient
//                                           colour (0 to 255) on the node
//   viewport N camera NODE                  viewport N (0 to 3) looks through the camera node
//   render CAMERA OUT.bmp [WxH] [time=T] [draft] [bitmap=NAME]
//                                           the scene through the camera node into a 24-bit BMP
//                                           by the interface's production renderer (the draft
//                                           one with draft or when the settings say so), at the
//                                           settings' size unless WxH is given and at their pixel
//                                           aspect; with bitmap, the rendered bitmap is also kept
//                                           under the name, with the render's information for
//                                           the filters
//   render-settings [size=WxH] [aspect=F] [draft=on|off]
//                                           changes the scene's render settings (saved with it)
//                                           and prints them
#include <cmath>
#include <cstdlib>
#include <string>

#include "bitmapmanager.h"
#include "bmpfile.h"
#include "cameraobject.h"
#include "commandtable.h"
#include "lookat.h"
#include "targetobject.h"
#include "inode.h"
#include "lightobject.h"
#include "material.h"
#include "namedbitmaps.h"
#include "sceneaccess.h"
#include "shellsession.h"

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr int kMaxImageSide = 8192;

// The value of a NAME=VALUE word of that name.
bool Option(const std::string& word, const char* name, std::string& value) {
    std::string prefix = std::string(name) + "=";
    if (word.compare(0, prefix.size(), prefix) != 0) return false;
    value = word.substr(prefix.size());
    return true;
}

bool ParseFloat(const std::string& text, float& out) {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(v)) return false;
    out = static_cast<float>(v);
    return true;
}

bool ParseLevels(const std::string& text, Color& c) {
    Point3 p;
    if (!ParsePoint(text, p)) return false;
    for (int i = 0; i < 3; ++i)
        if (p[i] < 0.0f || p[i] > 255.0f) return false;
    c = Color(p.x / 255.0f, p.y / 255.0f, p.z / 255.0f);
    return true;
}

// A transform at eye whose local -Z points at target, its +Y as near world +Z as it can be.
Matrix3 LookAt(const Point3& eye, const Point3& target) { return ::LookAt(TransMatrix(eye), target); }

INode* NewNamedNode(IObjParam* ip, Object* obj, const std::string& name, const Matrix3& tm) {
    INode* node = ip->CreateObjectNode(obj);
    node->SetNodeName(name.c_str());
    node->SetNodeTransform(ip->CurrentTime(), tm);
    return node;
}

std::string RunCamera(ShellSession& session, const Words& words) {
    const char* usage = "usage: camera NAME X,Y,Z TX,TY,TZ [fov=DEG] [target]";
    if (words.size() < 4 || words.size() > 6) return usage;
    Point3 eye, target;
    if (!ParsePoint(words[2], eye) || !ParsePoint(words[3], target)) return usage;
    if ((eye - target).LengthSquared() == 0.0f) return "the camera looks at its own place";
    float fov = 45.0f;
    bool withTarget = false;
    for (size_t i = 4; i < words.size(); ++i) {
        std::string value;
        if (words[i] == "target")
            withTarget = true;
        else if (!Option(words[i], "fov", value) || !ParseFloat(value, fov) || fov <= 0 || fov >= 180)
            return "\"" + words[i] + "\" is not fov=DEG between 0 and 180";
    }
    IObjParam* ip = SceneOf(session);
    const TimeValue t = ip->CurrentTime();
    // A camera of that name is aimed again (with keys while animating); a target camera by
    // moving its target.
    if (INode* node = ip->GetINodeByName(words[1].c_str())) {
        auto* camera = dynamic_cast<CameraObject*>(node->EvalWorldState(t).obj);
        if (!camera) return "node \"" + words[1] + "\" is no camera";
        camera->SetFOV(t, fov * kDegreesToRadians);
        node->SetNodeTransform(t, LookAt(eye, target));
        if (INode* aim = node->TargetNode()) aim->SetNodeTransform(t, TransMatrix(target));
        return "";
    }
    // A target camera looks at a target helper of its name followed by ".Target".
    CameraObject* camera = withTarget ? new TargetCameraObject() : new CameraObject();
    camera->SetFOV(t, fov * kDegreesToRadians);
    INode* node = NewNamedNode(ip, camera, words[1], LookAt(eye, target));
    if (withTarget) node->SetTarget(NewNamedNode(ip, new TargetObject(), words[1] + ".Target", TransMatrix(target)));
    return "";
}

std::string RunLight(ShellSession& session, const Words& words) {
    const char* usage = "usage: light omni|spot|directional NAME X,Y,Z [colour=R,G,B] [intensity=F] [target=X,Y,Z]";
    if (words.size() < 4 || words.size() > 7) return usage;
    int type = words[1] == "omni"          ? OMNI_LIGHT
               : words[1] == "spot"        ? FSPOT_LIGHT
               : words[1] == "directional" ? DIR_LIGHT
                                           : -1;
    Point3 at;
    if (type < 0 || !ParsePoint(words[3], at)) return usage;
    Color colour(1, 1, 1);
    float intensity = 1.0f;
    Point3 aim;
    bool withTarget = false;
    for (size_t i = 4; i < words.size(); ++i) {
        std::string value;
        if (Option(words[i], "target", value)) {
            if (type != FSPOT_LIGHT) return "only a spot has a target";
            if (!ParsePoint(value, aim)) return usage;
            if ((aim - at).LengthSquared() == 0.0f) return "the spot looks at its own place";
            withTarget = true;
        } else if (Option(words[i], "colour", value)) {
            if (!ParseLevels(value, colour)) return "\"" + value + "\" is not a colour R,G,B of 0 to 255";
        } else if (Option(words[i], "intensity", value)) {
            if (!ParseFloat(value, intensity)) return "\"" + value + "\" is not a number";
        } else {
            return usage;
        }
    }
    IObjParam* ip = SceneOf(session);
    LightObject* light = NewLight(withTarget ? TSPOT_LIGHT : type);
    TimeValue t = ip->CurrentTime();
    light->SetRGBColor(t, colour);
    light->SetIntensity(t, intensity);
    // A target spot looks at a target helper of its name followed by ".Target", as a camera does.
    Matrix3 tm = withTarget ? LookAt(at, aim) : at.LengthSquared() > 0.0f ? LookAt(at, Point3()) : TransMatrix(at);
    INode* node = NewNamedNode(ip, light, words[2], tm);
    if (withTarget) node->SetTarget(NewNamedNode(ip, new TargetObject(), words[2] + ".Target", TransMatrix(aim)));
    return "";
}

std::string RunMaterial(ShellSession& session, const Words& words) {
    if (words.size() != 3) return "usage: material NODE R,G,B";
    Color colour;
    if (!ParseLevels(words[2], colour)) return "\"" + words[2] + "\" is not a colour R,G,B of 0 to 255";
    IObjParam* ip = SceneOf(session);
    std::string error;
    INode* node = FindNode(ip, words[1], error);
    if (!node) return error;
    StdMat* material = NewDefaultStdMat();
    if (!material) return "out of memory";
    material->SetName(node->GetNodeName());
    material->SetDiffuseColour(colour, 0);
    material->SetAmbientColour(colour, 0);
    node->SetNodeMaterial(material);
    return "";
}

std::string RunViewport(ShellSession& session, const Words& words) {
    const char* usage = "usage: viewport N camera NODE";
    if (words.size() != 4 || words[2] != "camera") return usage;
    char* end = nullptr;
    long n = std::strtol(words[1].c_str(), &end, 10);
    if (words[1].empty() || *end != '\0' || n < 0 || n >= NumViewports) return "no viewport " + words[1];
    IObjParam* ip = SceneOf(session);
    std::string error;
    INode* node = FindNode(ip, words[3], error);
    if (!node) return error;
    if (!dynamic_cast<CameraObject*>(node->EvalWorldState(ip->CurrentTime()).obj))
        return "node \"" + words[3] + "\" is no camera";
    ViewExp* view = ip->GetViewport(static_cast<int>(n));
    view->SetViewCamera(node);
    ip->ReleaseViewport(view);
    return "";
}

bool ParseSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    char* end = nullptr;
    long w = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() + x) return false;
    long h = std::strtol(text.c_str() + x + 1, &end, 10);
    if (*end != '\0' || x + 1 == text.size()) return false;
    if (w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::string RunRender(ShellSession& session, const Words& words) {
    const char* usage = "usage: render CAMERA OUT.bmp [WxH] [time=T] [draft] [bitmap=NAME]";
    if (words.size() < 3 || words.size() > 7) return usage;
    IObjParam* ip = SceneOf(session);
    const RenderSettings settings = ip->GetRenderSettings();
    int width = settings.width, height = settings.height;
    size_t first = 3;
    if (words.size() > 3 && words[3] != "draft" && words[3].find('=') == std::string::npos) {
        if (!ParseSize(words[3], width, height))
            return "\"" + words[3] + "\" is not a size WxH of 1 to " + std::to_string(kMaxImageSide);
        first = 4;
    }
    TimeValue t = ip->CurrentTime();
    bool draft = settings.useDraft != 0;
    std::string keep;
    for (size_t i = first; i < words.size(); ++i) {
        std::string value;
        float ticks = 0;
        if (words[i] == "draft") {
            draft = true;
        } else if (Option(words[i], "bitmap", value) && !value.empty()) {
            keep = value;
        } else if (Option(words[i], "time", value) && ParseFloat(value, ticks) && std::fabs(ticks) < 1e9f) {
            t = static_cast<TimeValue>(ticks);
        } else {
            return usage;
        }
    }
    std::string error;
    INode* camera = FindNode(ip, words[1], error);
    if (!camera) return error;
    if (!dynamic_cast<CameraObject*>(camera->EvalWorldState(t).obj)) return "node \"" + words[1] + "\" is no camera";
    ConnectStorages(session);
    BitmapInfo info;
    info.SetWidth(width);
    info.SetHeight(height);
    info.SetType(BMM_TRUE_64);
    info.SetFlags(BMM_FLAG_ALPHA);
    info.SetAspect(settings.pixelAspect);
    Bitmap* bitmap = TheManager->Create(&info);
    if (!bitmap) return "no storage for a 64-bit bitmap (is pixstore loaded?)";
    Renderer* renderer = draft ? ip->GetDraftRenderer() : ip->GetProductionRenderer();
    int done = renderer->Open(ip->RootNode(), camera) && renderer->RenderFrame(t, bitmap);
    renderer->Close();
    if (done && !BMMWriteBmpFile(bitmap, words[2].c_str(), error)) done = 0;
    if (!done) {
        bitmap->DeleteThis();
        return error.empty() ? "the render failed" : error;
    }
    if (!keep.empty()) return Add(keep, bitmap);
    bitmap->DeleteThis();
    return "";
}

bool ParseSwitch(const std::string& text, int& value) {
    if (text != "on" && text != "off") return false;
    value = text == "on" ? 1 : 0;
    return true;
}

std::string RunRenderSettings(ShellSession& session, const Words& words) {
    const char* usage = "usage: render-settings [size=WxH] [aspect=F] [draft=on|off]";
    IObjParam* ip = SceneOf(session);
    RenderSettings settings = ip->GetRenderSettings();
    for (size_t i = 1; i < words.size(); ++i) {
        std::string value;
        if (Option(words[i], "size", value)) {
            if (!ParseSize(value, settings.width, settings.height))
                return "\"" + value + "\" is not a size WxH of 1 to " + std::to_string(kMaxImageSide);
        } else if (Option(words[i], "aspect", value)) {
            if (!ParseFloat(value, settings.pixelAspect) || settings.pixelAspect < 0.01f ||
                settings.pixelAspect > 100.0f)
                return "\"" + value + "\" is not a pixel aspect of 0.01 to 100";
        } else if (!Option(words[i], "draft", value) || !ParseSwitch(value, settings.useDraft)) {
            return usage;
        }
    }
    ip->SetRenderSettings(settings);
    session.Out() << "render settings: " << settings.width << "x" << settings.height << ", pixel aspect "
                  << settings.pixelAspect << (settings.useDraft ? ", draft" : ", production") << "\n";
    return "";
}

const ShellCommand cameraCommand("camera", "NAME X,Y,Z TX,TY,TZ [fov=DEG] [target]",
                                 "a free camera looking at a point, or a target camera with a target there", RunCamera);
const ShellCommand lightCommand("light", "omni|spot|directional NAME X,Y,Z [colour=R,G,B] [intensity=F] [target=X,Y,Z]",
                                "a light (spot and directional towards the origin)", RunLight);
const ShellCommand materialCommand("material", "NODE R,G,B", "a standard material of one colour on the node",
                                   RunMaterial);
const ShellCommand viewportCommand("viewport", "N camera NODE", "a viewport looks through a camera", RunViewport);
const ShellCommand renderCommand("render", "CAMERA OUT.bmp [WxH] [time=T] [draft] [bitmap=NAME]",
                                 "render the scene through a camera into a BMP file", RunRender);
const ShellCommand renderSettingsCommand("render-settings", "[size=WxH] [aspect=F] [draft=on|off]",
                                         "the scene's render settings: size, pixel aspect, renderer",
                                         RunRenderSettings);

}  // namespace
