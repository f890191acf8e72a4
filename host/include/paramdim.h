// Parameter dimensions: how a spinner shows a parameter's value. The stand-in knows one system
// unit, so both dimensions show values unchanged; stdWorldDim marks world distances.
#pragma once

#include "hostapi.h"

class HOST_API ParamDimension {
public:
    virtual ~ParamDimension() = default;
    virtual float Convert(float value) { return value; }
    virtual float UnConvert(float value) { return value; }
    virtual int IsWorldDistance() { return 0; }
};

extern HOST_API ParamDimension* defaultDim;
extern HOST_API ParamDimension* stdWorldDim;
