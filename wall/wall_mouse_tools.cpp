/*
 * Helpers shared by the mouse modes: they find the element under the cursor, convert between
 * screen, construction plane and object space, and give feedback by lines, cursors and prompts.
 * ClosestSubObjectHit works through the viewport's hit list and may switch the wall's level for
 * the length of the test. ModeViewport ties a viewport's release to a scope.
 */
#include "wall_mouse_tools.h"

#include <map>

#include "hitlist.h"
#include "inode.h"
#include "talvuwall.h"
#include "viewport.h"
#include "wall_object.h"

namespace {

constexpr int TooCloseText = 40210;
constexpr int PromptMilliseconds = 1000;
constexpr DWORD FailureRedraw = 2;
constexpr DWORD ArcHandleBase = 10000;
constexpr COLORREF BandColour = 0xFFFFFF;

}  // namespace

int ClosestSubObjectHit(WallObject& wall, ViewExp* vpt, IPoint2 m, int flags, int level) {
    Interface* ip = GetCOREInterface();
    if (!ip || !vpt) return -1;
    // The hit list stays with the viewport, so old hits are cleared first or one of them could
    // come out closest.
    vpt->ClearSubObjectHits();
    // A level of 0 tests at the wall's current level; another is pushed for this one test and
    // taken back at once.
    if (level) wall.PushLevel(level);
    ip->SubObjectHitTest(ip->GetTime(), HITTYPE_POINT, ip->SelectionCrossing(), flags, &m, vpt);
    if (level) wall.PopLevel();
    const HitRecord* best = vpt->SubObjectHitList().Closest();
    if (!best) return -1;
    const DWORD index = best->hitInfo;
    // Values from 10000 up are arc handles and are mapped to their section: 10003 gives 3.
    return static_cast<int>(index >= ArcHandleBase ? index - ArcHandleBase : index);
}

bool ProjectToScreen(ViewExp* vpt, const Point3& p, IPoint2& screen, const Matrix3* space) {
    GraphicsWindow* gw = vpt->ViewportGraphics();
    // The graphics window keeps this transform afterwards, so later drawing or picking has to set
    // its own.
    gw->SetGraphicsTransform(space ? *space : vpt->GetConstructionTransform());
    if (!gw->TransformToScreen(p, screen)) return false;
    screen = IPoint2(screen.x + 1, screen.y + 1);
    return true;
}

void DrawXorLine(HWND window, IPoint2 from, IPoint2 to) {
    HDC dc = GetDC(window);
    if (!dc) return;
    HPEN pen = CreatePen(PS_DOT, 1, BandColour);
    SelectObject(dc, pen);
    SetROP2(dc, R2_XORPEN);
    SetBkMode(dc, TRANSPARENT);
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
    // A pen cannot be deleted while it is selected into a device context, so a stock pen replaces
    // it first.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
    ReleaseDC(window, dc);
}

void SetModeCursor(int id) {
    if (id == 0) {
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        return;
    }
    // Each cursor is loaded once and kept.
    static std::map<int, HCURSOR> loaded;
    auto found = loaded.find(id);
    // A null handle from an earlier failed load is tried again instead of being kept.
    if (found == loaded.end() || !found->second)
        found = loaded.insert_or_assign(id, LoadCursor(ModuleHandle(), MAKEINTRESOURCE(id))).first;
    SetCursor(found->second);
}

Matrix3 EditedObjectTransform(Interface& ip) {
    INode* node = ip.GetSelectedNode(0);
    return node ? node->GetObjectTransform(ip.GetTime()) : Matrix3();
}

Point3 SnappedObjectPoint(ViewExp* vpt, IPoint2 m, const Matrix3& objectTM) {
    const Point3 onPlane = vpt->SnapScreenPoint(m, 1);
    // The snapped point is in construction plane coordinates: the first matrix takes it to the
    // world, the inverse into the object.
    return onPlane * vpt->GetConstructionTransform() * Inverse(objectTM);
}

void ReportTooCloseToEnd(Interface& ip) {
    ip.ShowTimedPrompt(LoadResText(TooCloseText), PromptMilliseconds);
    Beep(800, 100);
    ip.RedrawViewports(ip.GetTime(), FailureRedraw);
}

ModeViewport::ModeViewport(Interface& ip, HWND window) : ip(ip), vpt(ip.ViewportOfWindow(window)) {
    // Without a viewport for the window the active one is used, and the destructor releases it
    // likewise. Both may be missing, so callers test get().
    if (!vpt) vpt = ip.ActiveViewport();
}

ModeViewport::~ModeViewport() {
    if (vpt) ip.ReleaseViewport(vpt);
}
