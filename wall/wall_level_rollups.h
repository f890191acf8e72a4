// The modify panel's rollup pages, one for each sub-object level of the wall: Edit Object, Edit
// Vertex, Edit Segment and Edit Profile. Each page keeps its wall in its user data.
#pragma once

#include "windows.h"

INT_PTR CALLBACK EditObjectDlgProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK EditVertexDlgProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK EditSegmentDlgProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK EditProfileDlgProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam);

// Sent to the Edit Segment page when the segment selection changed: with one section selected
// the page shows its sizes.
constexpr UINT WallSegmentSelectionMessage = 27495;

// The Edit Segment page's statics that hold while the module is loaded.
struct SegmentRollupState {
    int sameShape = 0;
    int copy = 0;
    int reorient = 0;
    int divisions = 1;
};
extern SegmentRollupState segmentRollupState;

// The Edit Profile page's statics: the gable height and the grid's sizes as last read.
struct ProfileRollupState {
    float gableHeight = 0.0f;
    float gridWidth = 1000.0f;
    float gridLength = 1000.0f;
    float gridSpacing = 10.0f;
};
extern ProfileRollupState profileRollupState;
