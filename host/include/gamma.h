// The host's gamma manager (gammaMgr): whether gamma correction is on, the display, file input and
// file output gammas, and the 8-bit display and output tables built from them.
//
// Stand-in choice: a table maps an 8-bit level v to 255 x (v / 255) ^ (1 / gamma), rounded.
#pragma once

#include "hostapi.h"
#include "windows.h"

class HOST_API GammaMgr {
public:
    GammaMgr();

    bool IsOn() const { return enable; }
    void Enable(bool on) { enable = on; }
    float DisplayGamma() const { return dispGamma; }
    float FileInGamma() const { return fileInGamma; }
    float FileOutGamma() const { return fileOutGamma; }
    void SetDisplayGamma(float gamma);
    void SetFileInGamma(float gamma) { fileInGamma = gamma; }
    void SetFileOutGamma(float gamma);
    // The option word that renders pass on to Bitmap::ToDib (non-zero: round instead of truncate).
    int DitherTrue() const { return dithTrue; }
    void SetDitherTrue(int on) { dithTrue = on; }
    // The option word for paletted output (non-zero: dither); the stand-in's storages keep it only.
    int DitherPaletted() const { return dithPaletted; }
    void SetDitherPaletted(int on) { dithPaletted = on; }

    const BYTE* DisplayTable() const { return dispTable; }
    const BYTE* OutputTable() const { return outTable; }

private:
    bool enable = false;
    float dispGamma = 1.0f;
    float fileInGamma = 1.0f;
    float fileOutGamma = 1.0f;
    int dithTrue = 0;
    int dithPaletted = 0;
    BYTE dispTable[256] = {};
    BYTE outTable[256] = {};
};

HOST_API extern GammaMgr gammaMgr;
