// The export options: each a short text kept as AppData on the scene-data object (keyed by the
// exporter's class id, its super-class and the option number), shown and stored again by the
// options dialog (resource 118), which copies them into the exporter when confirmed.
#pragma once

#include "windows.h"

class Interface;

enum ExportOption {
    OptNormals = 0,
    OptIndent = 1,
    OptFields = 2,
    OptLanguage = 3,
    OptUsePrefix = 4,
    OptPrefix = 5,
    OptInitialView = 6,
    OptUpAxis = 9,
    OptPrecision = 10,
    OptMorphForms = 11,
    OptSampling1 = 12,
    OptSampling2 = 13,
    OptSamplingRate1 = 14,
    OptMorphRate = 15,
    OptNodeChoice2 = 16,
    OptWorldTitle = 17,
    OptWorldInfo = 18,
    OptExportHidden = 19,
    OptPrimitives = 20,
    OptNodeChoice3 = 21,
    OptNodeChoice4 = 22,
    OptPolygonType = 25,
    OptShowProgress = 26,
    OptColorPerVertex = 27,
    OptVertexColors = 31,
};

// Option texts hold at most 259 characters and their terminator.
constexpr int kOptionBuffer = 260;

// The stored text of the option (at most 259 characters, up to a zero byte of the block), or
// `def` when the scene has none; in `buffer`, which is returned.
const char* GetExportOption(Interface* ip, int option, const char* def, char (&buffer)[kOptionBuffer]);
// Replaces the option's block (a text longer than 259 characters is cut) and marks the scene as
// modified.
void SetExportOption(Interface* ip, int option, const char* text);
// The option's default text.
const char* ExportOptionDefault(int option);

INT_PTR CALLBACK ExportOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
