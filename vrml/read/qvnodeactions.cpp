// What node classes of both versions do beyond reading their fields: the facts they leave on
// the reader after each statement that yields them, the files they queue, the tidying of index
// lists, the inline roots they hold and the two bodies read in a way of their own.
#include "qv2nodes.h"
#include "qvextnodes.h"
#include "qvfilenames.h"
#include "qvnodes1.h"
#include "qvreader.h"

namespace {

// In VRML a -1 closes a face, and a file may omit it after the last one. A coordIndex of fewer
// than two entries is left as read; the other lists have no such condition.
void TidyIndexLists(QvIndexedFaceSet& set)
{
    if (set.coordIndex.count > 1)
        set.coordIndex.EndWith(-1);
    set.materialIndex.EndWith(-1);
    set.normalIndex.EndWith(-1);
    set.textureCoordIndex.EndWith(-1);
}

// The new root is referenced before the old one is released. If both are the same node with a
// count of 1, it goes to 2 and back to 1; the other order would free it. A null root just lets go
// of the held one.
void ReplaceRoot(QvNode*& held, int& heldShared, QvNode* root, int shared)
{
    if (root)
        root->AddRef();
    if (held)
        held->Release();
    held = root;
    heldShared = shared;
}

}  // namespace

void QvDirectionalLight::AfterRead(QvReader& reader)
{
    reader.nodeFlags |= READ_DIRECTIONAL_LIGHT;
}

void QvPointSet::AfterRead(QvReader& reader)
{
    reader.nodeFlags |= READ_POINTS_OR_LINES;
}

void QvIndexedFaceSet::AfterRead(QvReader&)
{
    TidyIndexLists(*this);
}

void QvIndexedLineSet::AfterRead(QvReader& reader)
{
    reader.nodeFlags |= READ_POINTS_OR_LINES;
    if (coordIndex.count > 1)
        coordIndex.EndWith(-1);
    materialIndex.EndWith(-1);
    normalIndex.EndWith(-1);
    textureCoordIndex.EndWith(-1);
}

void QvTexture2::AfterRead(QvReader& reader)
{
    // The last two arguments tell which kind of node asked: for textures the 2.0 node comes first,
    // for inlines the 1.0 node does.
    QueueTextureFile(reader, filename.value.text, nullptr, this);
}

// An image given together with a file name counts as not given.
int QvTexture2::ReadInstance(QvReader& reader)
{
    const int ok = QvNode::ReadInstance(reader);
    // Tested after the base has read the body, since only then is it known whether a file name was
    // given.
    if (ok && !filename.IsDefault())
        image.fieldFlags |= FIELD_IS_DEFAULT;
    return ok;
}

QvMaterial::~QvMaterial()
{
    delete[] materialSurfaces;
}

QvWWWInline::~QvWWWInline()
{
    ReplaceRoot(inlineRoot, inlineRootShared, nullptr, 0);
}

void QvWWWInline::AfterRead(QvReader& reader)
{
    QueueInlineFile(reader, name.value.text, this, nullptr);
}

void QvWWWInline::AttachInlineRoot(QvNode* root, int shared)
{
    ReplaceRoot(inlineRoot, inlineRootShared, root, shared);
}

void QvAnimationFrames::AfterRead(QvReader& reader)
{
    // The longest length wins but the last rate does: lengths 30, 100 and 50 leave a count of at
    // least 100 and the rate of the third node.
    if (length.value > reader.frameCount)
        reader.frameCount = length.value;
    reader.frameRate = rate.value;
}

void Qv2DirectionalLight::AfterRead(QvReader& reader)
{
    reader.nodeFlags |= READ_DIRECTIONAL_LIGHT;
}

void Qv2ImageTexture::AfterRead(QvReader& reader)
{
    // Only the first address of the list is queued; an empty list queues nothing.
    if (url.count > 0)
        QueueTextureFile(reader, url.values[0].text, this, nullptr);
}

void Qv2IndexedFaceSet::AfterRead(QvReader&)
{
    coordIndex.EndWith(-1);
    if (texCoord.value.node)
        texCoordIndex.EndWith(-1);
    // Colours and normals given per face have one index for each face and no -1 between them, so
    // an end mark would count as an extra entry. It is added only for per-vertex lists whose node
    // is present.
    if (color.value.node && colorPerVertex.value)
        colorIndex.EndWith(-1);
    if (normal.value.node && normalPerVertex.value)
        normalIndex.EndWith(-1);
}

void Qv2IndexedLineSet::AfterRead(QvReader& reader)
{
    reader.nodeFlags |= READ_POINTS_OR_LINES;
    coordIndex.EndWith(-1);
    if (color.value.node && colorPerVertex.value)
        colorIndex.EndWith(-1);
}

void Qv2PointSet::AfterRead(QvReader& reader)
{
    reader.nodeFlags |= READ_POINTS_OR_LINES;
}

void Qv2Viewpoint::AfterRead(QvReader& reader)
{
    reader.nodeFlags |= READ_VIEWPOINT;
}

// Only the first NavigationInfo of the main file sets the navigation values.
void Qv2NavigationInfo::AfterRead(QvReader& reader)
{
    if (!reader.navigationTaken) {
        // The first avatarSize value is halved, so 0.25 gives 0.125; an empty list keeps the
        // reader's present value.
        if (avatarSize.count > 0)
            reader.avatarHalfSize = 0.5 * avatarSize.values[0];
        reader.visibilityLimit = visibilityLimit.value;
        reader.headlight = headlight.value;
        reader.navigationTaken = 1;
    }
    // Tests the reader's value, not this node's, so a later NavigationInfo raises the flag by the
    // limit already taken. A limit of 0 raises none.
    if (reader.visibilityLimit > 0.0)
        reader.nodeFlags |= READ_VISIBILITY_LIMIT;
}

int Qv2PixelTexture::ReadInstance(QvReader& reader)
{
    const int ok = Qv2Node::ReadInstance(reader);
    if (ok)
        image.fieldFlags |= FIELD_IS_DEFAULT;
    return ok;
}

Qv2Inline::~Qv2Inline()
{
    ReplaceRoot(inlineRoot, inlineRootShared, nullptr, 0);
}

void Qv2Inline::AfterRead(QvReader& reader)
{
    if (url.count > 0)
        QueueInlineFile(reader, url.values[0].text, nullptr, this);
}

void Qv2Inline::AttachInlineRoot(QvNode* root, int shared)
{
    // The node takes its own reference to the root, which its destructor gives back.
    ReplaceRoot(inlineRoot, inlineRootShared, root, shared);
}
