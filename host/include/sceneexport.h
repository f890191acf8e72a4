// Scene exporters: a plug-in class of super-class 0xA20 whose instance writes the whole scene to
// a file. The host creates one instance per export (CreateInstanceForHost gives it as a
// SceneExporterBase*), calls DoExport and deletes it again.
//
// Stand-in choices: the export-scene interface carries nothing (exporters read the scene through
// the main Interface); DoExport answers 1 for success and 0 for failure.
#pragma once

#include "hostapi.h"
#include "wintypes.h"

class Interface;

class HOST_API ExpInterface {};

class HOST_API SceneExporterBase {
public:
    virtual ~SceneExporterBase() = default;
    virtual int ExtCount() = 0;
    virtual const TCHAR* Ext(int n) = 0;
    virtual const TCHAR* LongDesc() = 0;
    virtual const TCHAR* ShortDesc() = 0;
    virtual const TCHAR* AuthorName() = 0;
    virtual const TCHAR* CopyrightMessage() = 0;
    virtual const TCHAR* OtherMessage1() = 0;
    virtual const TCHAR* OtherMessage2() = 0;
    virtual unsigned int Version() = 0;
    virtual void ShowAbout(HWND parent) = 0;
    virtual int DoExport(const TCHAR* name, ExpInterface* ei, Interface* ip, BOOL suppressPrompts = FALSE) = 0;
};
