// The VRML scene importer: its class descriptor, the importer object with its texts, about box
// and options dialog, and the module-wide import options, which keep their values from one
// import to the next while the module stays loaded and are saved nowhere.
#pragma once

#include "kit/classrow.h"
#include "sceneimport.h"

class ImportJob;

inline constexpr Class_ID WorldReaderClassID(0x35DA0F0A, 0x10CE4AF8);

extern int ResetSceneOption;
extern int KvtCoordinatesOption;
extern int CreatePrimitivesOption;

// The importer's class, a row of the module's frame.
extern kit::RowDescriptor WorldReaderClassDesc;

class WorldReaderImporter : public SceneImporterBase {
public:
    ~WorldReaderImporter() override;
    int ExtensionCount() override { return 3; }
    const TCHAR* ExtensionText(int i) override;
    const TCHAR* LongDescriptionText() override { return "VRML 1.0/VRML 2.0"; }
    const TCHAR* ShortDescriptionText() override { return "VRML"; }
    const TCHAR* AuthorText() override;
    const TCHAR* CopyrightText() override;
    const TCHAR* FirstMessageText() override { return ""; }
    const TCHAR* SecondMessageText() override { return ""; }
    unsigned int VersionNumber() override { return 10; }
    void ShowAboutBox(HWND parent) override;
    int ImportScene(const TCHAR* name, ImportSceneInterface* importInterface, Interface* mainInterface,
                    BOOL suppressPrompts = FALSE) override;

    // The job of the latest import; the importer frees it at the next import and when it goes.
    ImportJob* job = nullptr;
};
