/*
 * Implements a grid helper object whose length, width and spacing live in a parameter block, while
 * a separate flag marks it as a construction grid. NewGridHelper is the way in from outside, as
 * the class itself is local.
 */
#include "gridhelper.h"

#include "iparamb.h"

namespace {

ParamBlockDescID gridDesc[] = {
    {TYPE_FLOAT, nullptr, 1, GridParamLength},
    {TYPE_FLOAT, nullptr, 1, GridParamWidth},
    {TYPE_FLOAT, nullptr, 1, GridParamSpacing},
};

class GridHelper : public GridHelperObject {
public:
    GridHelper() {
        MakeRefByID(ForeverInterval, 0, CreateParameterBlock(gridDesc, 3, 0));
        pblock->SetValue(GridParamLength, 0, 100.0f);
        pblock->SetValue(GridParamWidth, 0, 100.0f);
        pblock->SetValue(GridParamSpacing, 0, 10.0f);
    }
    // A construction grid is a working aid and stays out of renders.
    int IsRenderable() override { return !construction; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? pblock : nullptr; }
    void SetReference(int i, RefTargetHandle target) override {
        if (i == 0) pblock = dynamic_cast<IParamBlock*>(target);
    }
    IParamArray* GetParamBlock() override { return pblock; }
    RefTargetHandle Clone(RemapDir& remap) override {
        auto* copy = new GridHelper();
        copy->ReplaceReference(0, remap.CloneRef(pblock));
        // The flag is not in the parameter block, so cloning the block does not carry it over.
        copy->construction = construction;
        return copy;
    }
    // A spacing of zero or less keeps the current one, but the construction flag is set in either
    // case.
    void SetUpGridObject(int spacing, int asConstruction) override {
        if (spacing > 0 && pblock) pblock->SetValue(GridParamSpacing, 0, float(spacing));
        construction = asConstruction ? 1 : 0;
    }
    int IsConstructionGrid() const override { return construction; }

private:
    IParamBlock* pblock = nullptr;
    int construction = 0;
};

}  // namespace

ReferenceTarget* NewGridHelper() {
    return new GridHelper();
}
