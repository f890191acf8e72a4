/*
 * Drives an import from the host's call to its end and shows the importer's two dialogs.
 * ImportScene replaces the previous ImportJob, lets the user set the options unless prompts are
 * suppressed, then calls Step until it returns something other than STEP_CONTINUE. The options
 * dialog writes the three globals and ImportScene passes them to the job as they stand, so a run
 * without prompts uses the values last set.
 */
#include "importer.h"

#include <new>

#include "centerwindow.h"
#include "importjob.h"
#include "interface.h"
#include "logsys.h"
#include "readerrors.h"
#include "resload.h"
#include "windows.h"

int ResetSceneOption = 1;
int KvtCoordinatesOption = 1;
int CreatePrimitivesOption = 1;

namespace {

constexpr const char* kAuthor = "J. Marek";

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        CenterWindow(dialog, GetParent(dialog));
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        EndDialog(dialog, 1);
        return TRUE;
    }
    return FALSE;
}

// Ends with 1 on OK and 0 on Cancel; ImportScene goes on only for 1. The globals are written on OK
// alone, so Cancel keeps the earlier choices.
INT_PTR CALLBACK OptionsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtr(dialog, GWLP_USERDATA, lParam);
        CenterWindow(dialog, GetParent(dialog));
        CheckDlgButton(dialog, IDC_RESET_SCENE, ResetSceneOption ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, IDC_KVT_COORDINATES, KvtCoordinatesOption ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, IDC_CREATE_PRIMITIVES, CreatePrimitivesOption ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            ResetSceneOption = IsDlgButtonChecked(dialog, IDC_RESET_SCENE) == BST_CHECKED;
            KvtCoordinatesOption = IsDlgButtonChecked(dialog, IDC_KVT_COORDINATES) == BST_CHECKED;
            CreatePrimitivesOption = IsDlgButtonChecked(dialog, IDC_CREATE_PRIMITIVES) == BST_CHECKED;
            EndDialog(dialog, 1);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

}  // namespace

WorldReaderImporter::~WorldReaderImporter() {
    delete job;
}

// Valid indexes are 0 to 2, matching ExtensionCount; any other gives an empty text.
const TCHAR* WorldReaderImporter::ExtensionText(int i) {
    // A gzip-compressed file reads whatever its name: .wrl.gz as .wrz.
    return i == 0 ? "WRL" : i == 1 ? "WRZ" : i == 2 ? "WRL.GZ" : "";
}

const TCHAR* WorldReaderImporter::AuthorText() {
    return kAuthor;
}

const TCHAR* WorldReaderImporter::CopyrightText() {
    return LoadResText(IDS_COPYRIGHT);
}

void WorldReaderImporter::ShowAboutBox(HWND parent) {
    DialogBoxParam(ModuleInstance(), MAKEINTRESOURCE(IDD_ABOUT), parent, AboutProc, 0);
}

int WorldReaderImporter::ImportScene(const TCHAR* name, ImportSceneInterface* importInterface, Interface* mainInterface,
                                     BOOL suppressPrompts) {
    BeginImportMessages(mainInterface->Log());
    // With prompts suppressed nothing opens a dialog; the first read error is still a warning.
    if (suppressPrompts) SuppressImportDialogs();
    // The old job goes first because its destructor clears the import file name, which the new
    // job's constructor sets.
    delete job;
    job = new (std::nothrow) ImportJob(name, importInterface, mainInterface);
    if (!job) return 0;
    // Cancelling counts as success for the host: 1 is returned although no file was read.
    if (!suppressPrompts &&
        DialogBoxParam(ModuleInstance(), MAKEINTRESOURCE(IDD_IMPORT_OPTIONS), mainInterface->MainWindow(), OptionsProc,
                       reinterpret_cast<LPARAM>(this)) != 1)
        return 1;
    mainInterface->ProgressStart(LoadResText(IDS_IMPORTING), 1);
    // If Step throws, result keeps this value or the STEP_CONTINUE of an earlier step; neither is
    // STEP_DONE, so the import returns 0.
    int result = STEP_NO_MEMORY;
    // A file too large for the memory left fails the import; the host goes on.
    try {
        do result = job->Step(KvtCoordinatesOption, CreatePrimitivesOption, ResetSceneOption, suppressPrompts);
        while (result == STEP_CONTINUE);
    } catch (const std::bad_alloc&) {
        // Deleting the job gives back its trees before the message is loaded, and the null keeps
        // the next import or the destructor from freeing it twice.
        delete job;
        job = nullptr;
        if (LogSys* log = mainInterface->Log())
            log->LogEntry(SYSLOG_ERROR, suppressPrompts ? FALSE : TRUE, LoadResTextAlt(IDS_VRML_IMPORTER), "%s",
                          LoadResText(IDS_OUT_OF_MEMORY));
    }
    mainInterface->ProgressEnd();
    return result == STEP_DONE ? 1 : 0;
}
