/*
 * Supplies two shared static dimensions; stdWorldDim answers 1 to IsWorldDistance. Callers must
 * not delete them.
 */
#include "paramdim.h"

namespace {
class WorldDimension : public ParamDimension {
public:
    int IsWorldDistance() override { return 1; }
};
ParamDimension plainDimension;
WorldDimension worldDimension;
}  // namespace

ParamDimension* defaultDim = &plainDimension;
ParamDimension* stdWorldDim = &worldDimension;
