/*
 * Models a door and a window as plain boxes sized from their parameter blocks. Each constructor
 * sets up a block with defaults, and BuildMesh reads the dimensions through Read, which narrows
 * ivalid, and gives two opposite corners to BuildBox.
 */
#include "doorwindow.h"

#include <cmath>
#include <iterator>

namespace {

// Height and width share indices in both blocks, but index 2 is the depth in a window and \"Open\"
// in a door, whose depth is 12; that makes kDoorParams 13.
enum { kHeight, kWidth, kWindowDepth, kDoorDepth = 12, kDoorParams };

const char* const doorNames[kDoorParams] = {
    "Height",        "Width",     "Open",         "Frame Width", "Frame Depth", "Frame Offset", "Panel Thickness",
    "Panels Across", "Panels Up", "Muntin Width", "Bevel Angle", "Bevel Depth", "Depth"};
const char* const windowNames[] = {"Height", "Width", "Depth"};

ParamBlockDescID doorDesc[kDoorParams];
ParamBlockDescID windowDesc[std::size(windowNames)];

// Fills the shared static array again for each new object, with the same values each time; the id
// equals the index.
ParamBlockDescID* FloatDesc(ParamBlockDescID* desc, int count) {
    for (int i = 0; i < count; ++i) desc[i] = {TYPE_FLOAT, nullptr, 1, static_cast<DWORD>(i)};
    return desc;
}

// An axis-aligned box of twelve outward triangles; nothing for an inverted or non-finite one.
void BuildBox(Mesh& mesh, const Point3& lo, const Point3& hi) {
    // Corner numbers are bit masks: 1 picks the high x, 2 the high y, 4 the high z, so corner 5 is
    // high x, low y, high z.
    static const int faces[12][3] = {{0, 2, 3}, {3, 1, 0}, {4, 5, 7}, {7, 6, 4}, {0, 1, 5}, {5, 4, 0},
                                     {1, 3, 7}, {7, 5, 1}, {3, 2, 6}, {6, 7, 3}, {2, 0, 4}, {4, 6, 2}};
    // Emptied before the checks, so a rejected box leaves no old geometry behind.
    mesh.FreeAll();
    const Point3 size = hi - lo;
    for (int a = 0; a < 3; ++a)
        if (!std::isfinite(lo[a]) || !std::isfinite(hi[a]) || !(size[a] > 0.0f)) return;
    mesh.setNumVerts(8);
    mesh.setNumFaces(12);
    for (int k = 0; k < 8; ++k) mesh.setVert(k, Point3(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z));
    for (int f = 0; f < 12; ++f) {
        mesh.faces[f].setVerts(faces[f][0], faces[f][1], faces[f][2]);
        mesh.faces[f].setSmGroup(1);
        // The third edge of each triangle is the diagonal of its side, hence hidden.
        mesh.faces[f].setEdgeVisFlags(1, 1, 0);
    }
}

float Read(IParamBlock* block, int index, TimeValue t, Interval& valid) {
    float v = 0.0f;
    block->GetValue(index, t, v, valid);
    return v;
}

}  // namespace

DoorObject::DoorObject() {
    MakeRefByID(ForeverInterval, 0, CreateParameterBlock(FloatDesc(doorDesc, kDoorParams), kDoorParams, 0));
    // The mesh uses three of the thirteen values; the others just start at zero.
    for (int i = 0; i < kDoorParams; ++i) pblock->SetValue(i, 0, 0.0f);
    pblock->SetValue(kHeight, 0, 80.0f);
    pblock->SetValue(kWidth, 0, 36.0f);
    pblock->SetValue(kDoorDepth, 0, 8.0f);
}

CStr DoorObject::GetParameterName(int i) {
    return CStr(i >= 0 && i < kDoorParams ? doorNames[i] : "");
}

RefTargetHandle DoorObject::Clone(RemapDir& remap) {
    auto* copy = new DoorObject();
    copy->ReplaceReference(0, remap.CloneRef(pblock));
    return copy;
}

void DoorObject::BuildMesh(TimeValue t) {
    const float height = Read(pblock, kHeight, t, ivalid), width = Read(pblock, kWidth, t, ivalid);
    BuildBox(mesh, Point3(0, 0, 0), Point3(width, height, Read(pblock, kDoorDepth, t, ivalid)));
}

WindowObject::WindowObject() {
    const int count = static_cast<int>(std::size(windowNames));
    MakeRefByID(ForeverInterval, 0, CreateParameterBlock(FloatDesc(windowDesc, count), count, 0));
    pblock->SetValue(kHeight, 0, 40.0f);
    pblock->SetValue(kWidth, 0, 30.0f);
    pblock->SetValue(kWindowDepth, 0, 6.0f);
}

CStr WindowObject::GetParameterName(int i) {
    return CStr(i >= 0 && i < static_cast<int>(std::size(windowNames)) ? windowNames[i] : "");
}

RefTargetHandle WindowObject::Clone(RemapDir& remap) {
    auto* copy = new WindowObject();
    copy->ReplaceReference(0, remap.CloneRef(pblock));
    return copy;
}

void WindowObject::BuildMesh(TimeValue t) {
    const float height = Read(pblock, kHeight, t, ivalid), width = Read(pblock, kWidth, t, ivalid);
    const float depth = Read(pblock, kWindowDepth, t, ivalid);
    // Centred in x and z but standing on y = 0, unlike the door, which has a corner at the origin:
    // width 30 spans -15 to 15.
    BuildBox(mesh, Point3(-width / 2, 0, -depth / 2), Point3(width / 2, height, depth / 2));
}
