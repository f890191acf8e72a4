#include "inlineobject.h"

#include <cmath>

#include "classids.h"
#include "helperchunks.h"
#include "inlineicon.h"
#include "inode.h"

namespace {
enum : uint16_t { kIconSize = 0xACB0, kUrl = 0xACB1 };
}

Class_ID InlineObject::ClassID() {
    return InlineClassID;
}

IOResult InlineObject::Save(ISave* isave) {
    helperchunks::ChunkWriter out(isave);
    helperchunks::Write(out, kIconSize, iconSize);
    out.Text(kUrl, url);
    return out.Result();
}

IOResult InlineObject::Load(ILoad* iload) {
    IOResult result = IO_OK;
    while (result == IO_OK && iload->OpenChunk() == IO_OK) {
        if (iload->CurChunkID() == kIconSize) {
            result = helperchunks::Read(iload, iconSize);
            if (!std::isfinite(iconSize) || iconSize < 0.0f) iconSize = 0.0f;
        } else if (iload->CurChunkID() == kUrl) {
            result = helperchunks::ReadText(iload, url);
        }
        if (iload->CloseChunk() != IO_OK) result = IO_ERROR;
    }
    return result;
}

RefTargetHandle InlineObject::Clone(RemapDir&) {
    auto* copy = new InlineObject();
    copy->iconSize = iconSize;
    copy->url = url;
    return copy;
}

// The icon size is the object's one parameter, a world distance.
ParamDimension* InlineObject::GetParameterDim(int i) {
    return i == 0 ? stdWorldDim : HelperObjectBase::GetParameterDim(i);
}

void InlineObject::Changed() {
    NotifyDependents(ForeverInterval, PART_TOPO | PART_GEOM, REFMSG_CHANGE);
}

void InlineObject::SetIconSize(float value) {
    iconSize = std::isfinite(value) && value > 0.0f ? value : 0.0f;
    Changed();
}

void InlineObject::SetUrl(const std::string& value) {
    url = value;
    Changed();
}

const Mesh& InlineObject::Icon() {
    if (iconBuiltFor != iconSize) {
        BuildInlineIcon(icon, iconSize);
        iconBuiltFor = iconSize;
    }
    return icon;
}

void InlineObject::GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box) {
    box = Icon().getBoundingBox();
}

void InlineObject::GetWorldBoundBox(TimeValue t, INode* node, ViewExp*, Box3& box) {
    box = node ? Icon().getBoundingBox(node->GetObjectTransform(t)) : Icon().getBoundingBox();
}
