// One set of panorama render settings (production or draft): a render job with the parameters
// page's own values, read and written by index as the page's parameter array, and kept in the
// scene as a block of application data. A block that is too short, lacks its terminators or has
// another version is foreign: reported, the defaults kept, replaced at the next save.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "gvoxrenderjob.h"
#include "iparamb.h"
#include "iparamm.h"
#include "windows.h"

class IRendParams;

class GvOxPanoramaParams : public IParamArray {
public:
    static constexpr int32_t SizeMin = 4;
    static constexpr int32_t SizeMax = 10000;
    static constexpr uint32_t ClassA = 0x4E8B33EE;
    static constexpr uint32_t ClassB = 0x44C078C9;

    // Throws the text of string 709 for a null interface; then loads the scene's block.
    GvOxPanoramaParams(Interface* ip, int32_t rendererChoice);

    int SetIntValue(int index, TimeValue t, int value) override;
    int GetIntValue(int index, TimeValue t, int& value, Interval& valid) override;
    int SetFloatValue(int index, TimeValue t, float value) override;
    int GetFloatValue(int index, TimeValue t, float& value, Interval& valid) override;

    // The page (dialog 4106) in a render dialog, through that dialog's adapter; kept in paramMap
    // until DestroyPage takes it away.
    IParamMap* CreatePage(IRendParams* adapter);
    void DestroyPage();
    // Brings one control, or the group it stands for, in line with the values; nothing without
    // a page.
    void UpdateControl(int id);

    void LoadFromScene();
    void SaveToScene();
    // Whether the render may write its output: true when the output is off; asks before an
    // existing file is overwritten; refuses a missing folder and a name whose numbered forms do
    // not fit a path.
    bool CheckOutputFile(HWND owner) const;
    // The block as the scene keeps it.
    std::vector<uint8_t> EncodeBlock() const;
    // Takes the block's values, corrected; false (nothing taken) for a foreign block.
    bool DecodeBlock(const uint8_t* bytes, size_t length);

    GvOxRenderJob job;
    IParamMap* paramMap = nullptr;
    int32_t changed = 0;
    int32_t lockAspect = 1;
    float imageAspect = 2.0f;
    int32_t presets[6][2] = {{512, 256}, {1024, 512}, {2048, 1024}, {768, 384}, {1536, 768}, {3072, 1536}};

private:
    int32_t* PlainField(int index);
    int32_t SubId() const { return job.rendererChoice == 0 ? 1 : 0; }
    int32_t TicksPerFrame() const;
    void SetWidth(int32_t value);
    void SetHeight(int32_t value);
    // UpdateControl of each id while the page is open.
    void Refresh(std::initializer_list<int> ids);
};

// The page's dialog procedure: size presets and their editor, the aspect lock, the frame-list
// edit, the quality track bars and the output browser. It lives in the settings object, so the
// map's DeleteThis frees nothing.
class GvOxParamsPageProc : public ParamMapUserDlgProc {
public:
    explicit GvOxParamsPageProc(GvOxPanoramaParams* params = nullptr) : params(params) {}
    BOOL DlgProc(TimeValue t, IParamMap* map, HWND page, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void DeleteThis() override {}

    GvOxPanoramaParams* params;

private:
    void Initialise(HWND page);
    void Browse(HWND page);
    void EditPreset(HWND page, int preset, int button);
    HIMAGELIST lockImages = nullptr;
};
