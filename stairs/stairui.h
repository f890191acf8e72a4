// Control helpers every stair rollup uses, and the rollup behaviour that is the same in every
// stair class, told by the class's parameter indices. Each helper acquires the host's interface
// of a control and gives it back before returning; a missing page or control is skipped.
#pragma once

#include <vector>

#include "hold.h"
#include "iparamm.h"
#include "risereconcile.h"
#include "stairparamindices.h"
#include "windows.h"

class INode;
class Interface;
class RailPathSource;
class ReferenceTarget;

void EnableEditSpinner(HWND page, int enable, int editId, int spinId);
void EnableCustButton(HWND page, int enable, int id);
// Up to four plain controls; an id of 0 stands for none.
void EnableControls(HWND page, int enable, int id1, int id2 = 0, int id3 = 0, int id4 = 0);

// The spinner's value, or fallback when the page or spinner is missing.
float SpinnerValue(HWND page, int spinId, float fallback);
// Shows a value without notifying the page, so no handler sees it as the user's change.
void ShowSpinnerValue(HWND page, int spinId, float value);
// Moves the value inside [low, high] with notification (the map stores it), then sets the range
// without notification.
void LimitSpinner(HWND page, int spinId, float low, float high);

// A string-table text kept in a buffer of its own, for callers that hold it past the next load.
const char* KeptResText(int id);

// Rows of the rollups every stair class has: the Stringers, Carriage and Railings rollups.
std::vector<ParamUIDesc> StringersRows(const StairParamIndices& x);
std::vector<ParamUIDesc> CarriageRows(const StairParamIndices& x);
std::vector<ParamUIDesc> RailingsRows(const StairParamIndices& x);
// A float spinner in world units from low to 1e30.
ParamUIDesc WorldRow(int param, int editId, int spinId, float low = 0.0f);

// One rollup a class opens: its rows, dialog, title string and creation flags.
struct StairRollupSpec {
    std::vector<ParamUIDesc> rows;
    int dialog;
    int title;
    DWORD flags;
};

// The value as the spinner of param in the rollups allows it (a value from a scene or a script
// may lie anywhere; one that is not a number takes the spinner's low end); a parameter without
// a spinner keeps its value.
float WithinSpinner(const StairRollupSpec* specs, int rollups, int param, float value);
int WithinSpinner(const StairRollupSpec* specs, int rollups, int param, int value);

// The four rollups of a stair of flights, in order: Parameters from the dialog given, with the
// type and generate-geometry rows, the class's layout rows, then the rise and steps rows; then
// Stringers, Carriage and Railings, rolled up.
std::vector<StairRollupSpec> FlightRollups(const StairParamIndices& x, int minRisers, int paramsDialog,
                                           const std::vector<ParamUIDesc>& layout);

// Enabling rules of the Parameters rollup.
void EnableStepType(HWND page, int type, int depthX);
void EnableHeightType(HWND page, int heightType);
// The three pins as two-state image buttons with their tooltips, pressed as heightType says.
void SetUpPins(HWND page, int heightType);
void ShowPins(HWND page, int heightType);
// StepHeightType that a pin button stands for, or -1 for another control.
int PinType(int id);

// Enabling rules of the other rollups.
void EnableStringersRollup(HWND page, int on);
void EnableCarriageRollup(HWND page, int on);
// Bit 0: a handrail is on; bit 1: a rail path is on.
int RailingsMask(IParamBlock* pb, TimeValue t, const StairParamIndices& x);
void EnableRailingsRollup(HWND page, int mask);
void SetUpSpacingButton(HWND page);

// Spinner limits across the rollups (any page may be missing).
void LimitStepThickness(HWND params);
void LimitStringerOffset(HWND params, HWND stringers);
void LimitRailingOffset(HWND params, HWND railings);

Rise ReadRise(IParamBlock* pb, TimeValue t, const StairParamIndices& x);
// Writes what the reconciliation changed into the block and shows it in the spinners without
// notifying, so the change does not come back into the handler as the user's.
void ApplyRise(IParamBlock* pb, TimeValue t, HWND page, const RiseChange& c, const StairParamIndices& x);

// The rail-path check box of side just changed: with exactly one node selected whose object has
// the stair's class id, a path node is made for the side turned on, or the side's path children
// are deleted when turned off.
void RailPathCheckChanged(Interface* ip, ReferenceTarget* stair, RailPathSource* source, IParamBlock* pb,
                          const StairParamIndices& x, TimeValue t, int side);

// Values the pins and reconciliations write form one undo step with the change that caused them.
struct ParameterHold {
    bool own = !theHold.Holding();
    ParameterHold() {
        if (own) theHold.Begin();
    }
    ~ParameterHold() {
        if (own) theHold.Accept("Parameter Change");
    }
};
