// The inline helper's page in the command panel, "VRML Inline": the URL, typed or chosen from the
// bookmarks, and the icon size. One page serves every inline helper; it shows the object it is
// bound to.
//
// Choices:
// - A page kept open for the next edited object is bound to it and shows that object's URL and
//   size (not those of the object edited before).
// - The page gives its spinner back when it closes, bound to an object or not.
#pragma once

#include "interface.h"
#include "windows.h"

class InlineObject;

// Opens the page for the object, or binds the open page to it.
void BeginInlineRollup(IObjParam* ip, InlineObject* object);
// With END_EDIT_REMOVEUI the page closes; without it the page stays, bound to no object.
void EndInlineRollup(IObjParam* ip, ULONG flags);

// The page bound to the object shows its icon size, without acting on it.
void ShowInlineIconSize(const InlineObject* object);

// Dialog 117's procedure; its creation parameter is the object.
INT_PTR CALLBACK InlineRollupProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam);
