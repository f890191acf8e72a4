// Test support for the frame every module shares: its exports, the plain answers of its class
// descriptors, its entry function, its about and settings dialogs, and its loading by the host.
// Each module's test hands in its own entry points, since every module defines the same names.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "classdesc.h"
#include "pluginexports.h"
#include "windows.h"

typedef BOOL(WINAPI* DllMainFunction)(HINSTANCE, DWORD, LPVOID);
typedef const TCHAR* (*LoadResTextFunction)(int id);

struct ModuleEntryPoints {
    DllMainFunction dllMain;
    LibDescriptionFunction description;
    LibNumberClassesFunction numberClasses;
    LibClassDescFunction classDesc;
    LibVersionFunction version;
};

// What a descriptor names; every other descriptor answer is the plain one (no custom creation,
// creatable, no class options, no extra commands).
struct DescriptorRow {
    const char* className;
    const char* category;
    SClass_ID superClass;
    Class_ID classId;
    int isPublic = 1;
};

std::string FrameText(const TCHAR* text);

// The description, the interface version and the class count; out-of-range indices give null.
void ExpectExports(const ModuleEntryPoints& module, const char* description, int classCount);
void ExpectDescriptor(PluginClassDescriptor* d, const DescriptorRow& row);

// Attaching once more while attached is refused; a detach forgets the handle, so the texts are
// null until the next attach.
void ExpectSecondAttachRefused(const ModuleEntryPoints& module, const char* description);
// Only the first accepted attach initialises the custom controls.
void ExpectControlsInitialisedOnFirstAttachOnly(const ModuleEntryPoints& module, int& controlsInit);
// Every call of the entry function keeps its handle; the first attach initialises the custom and
// the common controls once.
void ExpectEntryKeepsEveryHandle(const ModuleEntryPoints& module, HINSTANCE& instance, int& controlsInit);
// Texts load only with a module handle, and a missing string gives null.
void ExpectResTexts(LoadResTextFunction load, HINSTANCE& instance, int id, const char* text, int missingId);

// What the about box (OK pressed) and the settings dialog (OK, then Cancel) showed and left.
struct FrameDialogs {
    int aboutTemplate = 0;
    std::string author;
    bool arrowAfterAbout = false;
    int controlTemplate = 0;
    bool arrowAfterControl = false;
    BOOL controlOk = FALSE;
    BOOL controlCancelled = TRUE;
    int controlsInitialised = 0;
};
FrameDialogs RunFrameDialogs(const std::function<void()>& openAbout, const std::function<BOOL()>& openControl);
void ExpectFrameDialogs(const FrameDialogs& seen, const FrameDialogs& expected);

// The real module file loads through the host's loader with the interface
// version and registers these classes. With an in-process descriptor given, the registered one
// must be the loaded module's own copy.
void ExpectModuleLoads(const std::string& path, const char* description, const std::vector<DescriptorRow>& rows,
                       PluginClassDescriptor* inProcess = nullptr);
