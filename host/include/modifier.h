// Modifiers: objects of the modifier stack that change the object below them when the node is
// evaluated (ModifyObject), and the channels they read and change.
//
// Stand-in choices:
// - Parameter names and dimensions of a modifier are asked through its NotifyRefChanged with
//   REFMSG_GET_PARAM_NAME and REFMSG_GET_PARAM_DIM, as the host's track view does. The query
//   record rides behind the part argument: PartID is 32 bits wide on this 64-bit build, so the
//   part holds a token that RefMessagePayload turns back into the record's address while the
//   message is being answered.
// - GetParameterName and GetParameterDim of a modifier send those messages to itself, so the
//   host's lookup of parameters by name (the shell's set) sees the names the modifier answers.
// - A modifier's own chunk holds its name.
#pragma once

#include <cstdint>

#include "cstr.h"
#include "hostapi.h"
#include "interval.h"
#include "modcontext.h"
#include "object.h"
#include "paramdim.h"
#include "reference.h"
#include "timevalue.h"

class Deformer;

typedef uint32_t ChannelMask;
constexpr ChannelMask TOPO_CHANNEL = 1 << TOPO_CHAN_NUM;
constexpr ChannelMask GEOM_CHANNEL = 1 << GEOM_CHAN_NUM;
constexpr ChannelMask TEXMAP_CHANNEL = 1 << TEXMAP_CHAN_NUM;
constexpr ChannelMask MTL_CHANNEL = 1 << MTL_CHAN_NUM;
constexpr ChannelMask SELECT_CHANNEL = 1 << SELECT_CHAN_NUM;
constexpr ChannelMask SUBSEL_TYPE_CHANNEL = 1 << SUBSEL_TYPE_CHAN_NUM;
constexpr ChannelMask DISP_ATTRIB_CHANNEL = 1 << DISP_ATTRIB_CHAN_NUM;

constexpr RefMessage REFMSG_GET_PARAM_NAME = 251;
constexpr RefMessage REFMSG_GET_PARAM_DIM = 252;

// The records behind the part argument of the two parameter queries.
struct GetParamName {
    CStr name;
    int index;
};
struct GetParamDim {
    ParamDimension* dim;
    int index;
};

// The record behind the part argument of a parameter query being answered; null for any other.
HOST_API void* RefMessagePayload(PartID part);
// Sends a parameter query to a maker with the record behind its part argument.
HOST_API RefResult SendParamQuery(ReferenceMaker* maker, RefMessage message, void* record);

class HOST_API Modifier : public BaseObject {
public:
    SClass_ID SuperClassID() override { return ObjectSpaceModifierSuperClass; }

    virtual ChannelMask UsedChannels() { return TOPO_CHANNEL | GEOM_CHANNEL; }
    virtual ChannelMask ChangedChannels() { return GEOM_CHANNEL; }
    // The object class the modifier works on; the stack converts its input to it.
    virtual Class_ID AcceptedInputClass() { return defObjectClassID; }
    // Changes os->obj, the result of the stack below, as applied through mc at time t.
    virtual void ModifyObject(TimeValue t, ModContext& mc, ObjectState* os, INode* node) = 0;
    virtual Interval LocalValidity(TimeValue) { return ForeverInterval; }

    CStr GetName() const { return name; }
    void SetName(const CStr& text) { name = text; }

    CStr GetParameterName(int index) override;
    ParamDimension* GetParameterDim(int index) override;

    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

private:
    CStr name;
};
