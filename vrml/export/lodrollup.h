// The level-of-detail helper's page in the command panel: the members listed by label in sorted
// order, the selected member's distance, the icon size, and the button that starts and stops
// picking members in the viewports (lodpickmode.h). One page serves the class, bound to the
// helper being edited.
//
// Each line carries its member's place in the helper's list, and the page remembers the member
// last selected rather than its line: lines move whenever a label is added or changed. Whenever
// members go, the list is built anew, so no line names a member that has gone.
#pragma once

#include "interface.h"

class LODObject;

namespace lodrollup {

// Shows the page for lod (adding it, or binding the page that is there to lod).
void BeginEdit(LODObject* lod, IObjParam* ip);
// Ends picking and removes the page (END_EDIT_REMOVEUI) or only unbinds it.
void EndEdit(LODObject* lod, ULONG flags);
// Lists lod's members anew while the page shows lod, with no line selected.
void RefillMemberList(LODObject* lod);
// Lists the member that a pick has just appended to lod.
void MemberAdded(LODObject* lod);
// Shows lod's icon size while the page shows lod (a creation drag sets it unannounced).
void ShowIconSize(LODObject* lod);
// The pick mode has ended, however it ended.
void PickingEnded();
// lod is going: nothing may go on acting for it.
void Forget(LODObject* lod);

// The page's window, null while none is shown.
HWND Page();

}  // namespace lodrollup
