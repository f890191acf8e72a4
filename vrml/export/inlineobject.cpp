/*
 * Gives the inline helper its saved data, its copy and its link to the command panel page. URL
 * changes go through SetUrl, which tells the dependents, while Load and Clone write the fields
 * directly.
 */
#include "inlineobject.h"

#include "classids.h"
#include "helperchunks.h"
#include "inlineicon.h"
#include "inlinerollup.h"

namespace {
// These ids are written to scene files, so changing one makes Load skip the data saved under it.
enum : uint16_t { kIconSize = 0xACB0, kUrl = 0xACB1 };
}

InlineObject::InlineObject() : IconHelper(BuildInlineIcon, Point3(0, 1, 0)) {}

Class_ID InlineObject::ClassID() {
    return InlineClassID;
}

void InlineObject::BeginEditParams(IObjParam* ip, ULONG, Animatable*) {
    BeginInlineRollup(ip, this);
}

void InlineObject::EndEditParams(IObjParam* ip, ULONG flags, Animatable*) {
    EndInlineRollup(ip, flags);
}

void InlineObject::SizeDragged() {
    ShowInlineIconSize(this);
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
            // A damaged file can hold a negative or non-finite size, which becomes 0 here.
            iconSize = SaneSize(iconSize);
        } else if (iload->CurChunkID() == kUrl) {
            result = helperchunks::ReadText(iload, url);
        }
        // The chunk is closed even after a failed read, and a chunk with an unknown id is passed
        // over.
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

void InlineObject::SetUrl(const std::string& value) {
    url = value;
    Changed();
}
