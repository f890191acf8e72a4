// What the level-of-detail and inline helpers share: an icon of the size the user sets, built
// from the class's own shape, drawn and hit in the viewports, the bounds around it, and the
// creation that drags the size out.
#pragma once

#include "graphicswindow.h"
#include "helperobject.h"
#include "mesh.h"

// A size or distance from a file or a user: a finite value above 0, else 0.
float SaneSize(float value);

// 1 when a pick of the hit type at p in the viewport hits the mesh drawn with tm, else 0: the
// hit test of every helper drawn as an icon.
int HitIconMesh(const Mesh& mesh, const Matrix3& tm, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt);

class IconHelper : public HelperObjectBase {
public:
    using IconBuilder = void (*)(Mesh& mesh, float size);

    float IconSize() const { return iconSize; }
    // Tells the dependents.
    void SetIconSize(float value);
    // The icon of the present size, built anew whenever the size differs from the last build,
    // so that hit tests and bounds never see a stale one.
    const Mesh& Icon();

    // The icon in the class's colour, white while the node is selected; nothing while the icon has
    // no size (and then nothing is hit either).
    int Display(TimeValue t, INode* node, ViewExp* vpt, int flags) override;
    int HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) override;

    // One callback for every icon helper, bound to the object that asked last.
    CreateMouseCallBack* GetCreateMouseCallBack() override;
    // The icon and what the class adds to it, in object space or through the node's transform.
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;

protected:
    IconHelper(IconBuilder build, const Point3& colour) : build(build), colour(colour) {}
    // Draws what the class shows besides the icon; tm is the node's object transform.
    virtual void DrawAround(GraphicsWindow*, INode*, const Matrix3&) {}
    // Adds the points besides the icon that the bounds hold, moved by tm.
    virtual void AddBoundPoints(Box3&, const Matrix3&) {}
    // The creation drag has set the icon size, without telling the dependents.
    virtual void SizeDragged() {}
    void Changed();

    float iconSize = 0.0f;

private:
    friend class IconCreateCallback;
    IconBuilder build;
    Point3 colour;
    Mesh icon;
    float iconBuiltFor = -1.0f;
};
