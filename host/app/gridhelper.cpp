#include "gridhelper.h"

namespace {

ParamBlockDescID gridDesc[] = {
    {TYPE_FLOAT, nullptr, 1, GridParamLength},
    {TYPE_FLOAT, nullptr, 1, GridParamWidth},
    {TYPE_FLOAT, nullptr, 1, GridParamSpacing},
};

}  // namespace

GridHelperObject::GridHelperObject() {
    MakeRefByID(ForeverInterval, 0, CreateParameterBlock(gridDesc, 3, 0));
    pblock->SetValue(GridParamLength, 0, 100.0f);
    pblock->SetValue(GridParamWidth, 0, 100.0f);
    pblock->SetValue(GridParamSpacing, 0, 10.0f);
}

void GridHelperObject::SetReference(int i, RefTargetHandle target) {
    if (i == 0) pblock = dynamic_cast<IParamBlock*>(target);
}

RefTargetHandle GridHelperObject::Clone(RemapDir& remap) {
    auto* copy = new GridHelperObject();
    copy->ReplaceReference(0, remap.CloneRef(pblock));
    copy->construction = construction;
    return copy;
}

void GridHelperObject::SetUpGridObject(int spacing, int asConstruction) {
    if (spacing > 0 && pblock) pblock->SetValue(GridParamSpacing, 0, float(spacing));
    construction = asConstruction ? 1 : 0;
}
