/*
 * Keeps the export options as short texts in the scene's application data and runs the dialog that
 * edits them. GetExportOption and SetExportOption are the way to the stored texts, with the
 * defaults table filling in for options not yet stored. The dialog loads its controls from them at
 * WM_INITDIALOG; OK stores the controls again and copies the values into the exporter's fields,
 * which the writers read. Cancel leaves those fields alone, but what the world-information dialog
 * stored before it remains. The order on OK matters: the controls are read before EndDialog.
 */
#include "exportoptions.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "centerwindow.h"
#include "classids.h"
#include "custcont.h"
#include "duduexport.h"
#include "exportdialogs.h"
#include "interface.h"
#include "resource.h"

namespace {

// An option number and the text that stands for it while the scene stores none.
struct OptionDefault {
    int option;
    const char* text;
};

// An option absent here defaults to the empty text.
const OptionDefault defaults[] = {
    {OptNormals, "no"},         {OptIndent, "yes"},
    {OptFields, "yes"},         {OptLanguage, "DUDU"},
    {OptUsePrefix, "yes"},      {OptPrefix, "../maps"},
    {OptInitialView, ""},       {OptUpAxis, "Y"},
    {OptPrecision, "4"},        {OptMorphForms, "no"},
    {OptSampling1, "custom"},   {OptSampling2, "custom"},
    {OptSamplingRate1, "10"},   {OptMorphRate, "3"},
    {OptNodeChoice2, ""},       {OptWorldTitle, ""},
    {OptWorldInfo, ""},         {OptExportHidden, "no"},
    {OptPrimitives, "yes"},     {OptNodeChoice3, ""},
    {OptNodeChoice4, ""},       {OptPolygonType, "Triangles"},
    {OptShowProgress, "yes"},   {OptColorPerVertex, "no"},
    {OptVertexColors, "orvex"},
};

// The check boxes and the exporter fields they set.
struct CheckOption {
    // The pointer to member lets one loop serve every check box: a new one needs a row here, a
    // control and an int field.
    int option;
    int control;
    int DUDUExport::*field;
};

const CheckOption checks[] = {
    {OptNormals, IDC_NORMALS, &DUDUExport::genNormals},
    {OptIndent, IDC_INDENT, &DUDUExport::indentOutput},
    {OptFields, IDC_FIELDS, &DUDUExport::writeFieldDecls},
    {OptMorphForms, IDC_MORPH_FORMS, &DUDUExport::morphForms},
    {OptExportHidden, IDC_EXPORT_HIDDEN, &DUDUExport::exportHidden},
    {OptShowProgress, IDC_SHOW_PROGRESS, &DUDUExport::showProgress},
    {OptPrimitives, IDC_PRIMITIVES, &DUDUExport::primitives},
    {OptColorPerVertex, IDC_COLOR_PER_VERTEX, &DUDUExport::colorPerVertex},
    {OptUsePrefix, IDC_USE_PREFIX, &DUDUExport::useUrlPrefix},
};

// The drop-down lists of fixed texts.
struct ListOption {
    // Unused places in items are null, and the fill loop skips them.
    int option;
    int control;
    const char* items[4];
};

// The items are also the texts stored in the scene, so rewording one makes older scenes lose their
// selection.
const ListOption lists[] = {
    {OptLanguage, IDC_LANGUAGE, {"VRML 1.0", "DUDU"}},
    {OptPrecision, IDC_PRECISION, {"3", "4", "5", "6"}},
    {OptPolygonType, IDC_POLYGON_TYPE, {"Triangles", "Quads", "Ngons", "Visible Edges"}},
};

// The place plus one is the exporter's polygonType: "Ngons" at 1 gives 2. "Triangles" is left out
// because it is 0, the value for no match.
const char* const polygonTypes[] = {"Quads", "Ngons", "Visible Edges"};

// Held from WM_INITDIALOG until WM_DESTROY releases it; null if the control could not be obtained,
// which its users test.
ISpinnerControl* morphRateSpinner = nullptr;

// Null until WM_INITDIALOG has stored the pointer.
DUDUExport* ExporterOf(HWND dialog) {
    return reinterpret_cast<DUDUExport*>(GetWindowLongPtr(dialog, GWLP_USERDATA));
}

// Exact and with case: "Yes", "1" or an empty text count as off.
bool IsYes(const char* text) {
    return std::strcmp(text, "yes") == 0;
}

// The stored text or the table's default. A text stored empty stays empty, so a prefix the user
// has cleared does not come back as "../maps".
std::string Option(Interface* ip, int option) {
    char buffer[kOptionBuffer];
    return GetExportOption(ip, option, ExportOptionDefault(option), buffer);
}

// The selected item's text, empty without a selection.
std::string ListText(HWND dialog, int control) {
    HWND list = GetDlgItem(dialog, control);
    LRESULT sel = SendMessage(list, CB_GETCURSEL, 0, 0);
    if (sel == CB_ERR) return "";
    LRESULT length = SendMessage(list, CB_GETLBTEXTLEN, sel, 0);
    if (length == CB_ERR || length < 0) return "";
    // CB_GETLBTEXTLEN leaves out the terminator that CB_GETLBTEXT writes, hence the extra place.
    // The resize below drops it again, as comparisons with "DUDU" and the like would otherwise
    // fail.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessage(list, CB_GETLBTEXT, sel, reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

void EnableControl(HWND dialog, int control, bool on) {
    EnableWindow(GetDlgItem(dialog, control), on ? TRUE : FALSE);
}

// Lists the objects that are cameras at the start time and selects the stored one by name, or the
// first when none is stored. Each item carries its node pointer, which ConfirmOptions takes back,
// so the nodes must live as long as the dialog.
void FillCameraList(HWND dialog, DUDUExport* exporter) {
    HWND list = GetDlgItem(dialog, IDC_CAMERA_LIST);
    Interface* ip = exporter->hostInterface;
    for (INode* node : ip->AllNodes()) {
        Object* obj = node->EvalWorldState(exporter->startTime).obj;
        if (!obj || obj->SuperClassID() != CameraSuperClass) continue;
        LRESULT at = SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(node->GetNodeName()));
        // The index comes from CB_ADDSTRING because a sorted list may insert the name anywhere.
        SendMessage(list, CB_SETITEMDATA, at, reinterpret_cast<LPARAM>(node));
    }
    if (SendMessage(list, CB_GETCOUNT, 0, 0) <= 0) return;
    std::string stored = Option(ip, OptInitialView);
    if (stored.empty())
        SendMessage(list, CB_SETCURSEL, 0, 0);
    else
        SendMessage(list, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(stored.c_str()));
}

// Fills the controls from the stored options. The check boxes must come first, since the enabling
// of the dependent controls is read back from them.
void InitOptionsDialog(HWND dialog, DUDUExport* exporter) {
    Interface* ip = exporter->hostInterface;
    CenterWindow(dialog, GetParent(dialog));
    for (const CheckOption& c : checks)
        CheckDlgButton(dialog, c.control, IsYes(Option(ip, c.option).c_str()) ? BST_CHECKED : BST_UNCHECKED);
    bool perVertex = IsDlgButtonChecked(dialog, IDC_COLOR_PER_VERTEX) == BST_CHECKED;
    EnableControl(dialog, IDC_VERTEX_COLORS_CALC, perVertex);
    EnableControl(dialog, IDC_VERTEX_COLORS_HOST, perVertex);
    // A stored text other than "orvex" selects the calculating choice.
    bool fromHost = Option(ip, OptVertexColors) == "orvex";
    // The two radio ids are far apart: CheckRadioButton over their range would clear every
    // check box between them.
    CheckDlgButton(dialog, IDC_VERTEX_COLORS_HOST, fromHost ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_VERTEX_COLORS_CALC, fromHost ? BST_UNCHECKED : BST_CHECKED);

    morphRateSpinner = GetISpinner(GetDlgItem(dialog, IDC_MORPH_RATE_SPIN));
    if (morphRateSpinner) {
        // The limits and the edit field are in place before the value is set.
        morphRateSpinner->SetLimits(1, 100, FALSE);
        morphRateSpinner->LinkToEdit(GetDlgItem(dialog, IDC_MORPH_RATE_EDIT), EDITTYPE_INT);
        morphRateSpinner->SetValue(std::atoi(Option(ip, OptMorphRate).c_str()), FALSE);
    }
    bool morph = IsDlgButtonChecked(dialog, IDC_MORPH_FORMS) == BST_CHECKED;
    EnableControl(dialog, IDC_MORPH_RATE_EDIT, morph);
    EnableControl(dialog, IDC_MORPH_RATE_SPIN, morph);

    FillCameraList(dialog, exporter);

    for (const ListOption& l : lists) {
        HWND list = GetDlgItem(dialog, l.control);
        for (const char* item : l.items)
            if (item) SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        std::string stored = Option(ip, l.option);
        LRESULT found =
            SendMessage(list, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(stored.c_str()));
        // A precision outside the list would be stored empty and write one digit from then on.
        if (found == CB_ERR && l.option == OptPrecision)
            SendMessage(list, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                        reinterpret_cast<LPARAM>(ExportOptionDefault(OptPrecision)));
    }
    // In the VRML 1.0 dialect field declarations are written regardless, so the check box matters
    // for DUDU alone.
    EnableControl(dialog, IDC_FIELDS, Option(ip, OptLanguage) == "DUDU");
    EnableControl(dialog, IDC_SHOW_PROGRESS, true);
    EnableControl(dialog, IDC_COLOR_PER_VERTEX, true);
    SetDlgItemText(dialog, IDC_TEXT_1, Option(ip, OptPrefix).c_str());
}

// OK: every control is stored as its option and copied into the exporter.
void ConfirmOptions(HWND dialog, DUDUExport* exporter) {
    Interface* ip = exporter->hostInterface;
    for (const CheckOption& c : checks) {
        bool on = IsDlgButtonChecked(dialog, c.control) == BST_CHECKED;
        SetExportOption(ip, c.option, on ? "yes" : "no");
        exporter->*c.field = on ? 1 : 0;
    }
    // There is no control for the up axis; the fixed value is stored with the rest.
    SetExportOption(ip, OptUpAxis, "Y");

    HWND cameras = GetDlgItem(dialog, IDC_CAMERA_LIST);
    LRESULT sel = SendMessage(cameras, CB_GETCURSEL, 0, 0);
    exporter->initialViewCamera = nullptr;
    // Without a selection, as in a scene with no cameras, the exporter gets a null camera and the
    // stored name is left as it was.
    if (sel != CB_ERR) {
        exporter->initialViewCamera = reinterpret_cast<INode*>(SendMessage(cameras, CB_GETITEMDATA, sel, 0));
        SetExportOption(ip, OptInitialView, ListText(dialog, IDC_CAMERA_LIST).c_str());
    }

    std::string language = ListText(dialog, IDC_LANGUAGE);
    SetExportOption(ip, OptLanguage, language.c_str());
    // Only the exact text "DUDU" clears the flag; an empty selection therefore means VRML 1.0.
    exporter->vrml10Only = language == "DUDU" ? 0 : 1;

    std::string polygons = ListText(dialog, IDC_POLYGON_TYPE);
    SetExportOption(ip, OptPolygonType, polygons.c_str());
    // Reset first, so that "Triangles" or no selection gives 0.
    exporter->polygonType = 0;
    for (int i = 0; i < 3; ++i)
        if (polygons == polygonTypes[i]) exporter->polygonType = i + 1;

    bool fromHost = IsDlgButtonChecked(dialog, IDC_VERTEX_COLORS_HOST) == BST_CHECKED;
    SetExportOption(ip, OptVertexColors, fromHost ? "orvex" : "calc");
    exporter->vertexColorsFromHost = fromHost ? 1 : 0;

    char text[kOptionBuffer];
    GetDlgItemText(dialog, IDC_TEXT_1, text, kOptionBuffer);
    exporter->urlPrefix = text;
    SetExportOption(ip, OptPrefix, text);

    std::string digits = ListText(dialog, IDC_PRECISION);
    SetExportOption(ip, OptPrecision, digits.c_str());
    exporter->precision = std::atoi(digits.c_str());
    // The number format keeps its own precision, so setting the field alone would not change the
    // written digits.
    exporter->numbers.SetPrecision(exporter->precision);

    // The sampling choices have no controls here, so they are taken from the scene's options. The
    // defaults, "custom" and "10", give 0, 0 and a rate of 10.
    exporter->sampleOnce1 = Option(ip, OptSampling1) == "once" ? 1 : 0;
    exporter->sampleOnce2 = Option(ip, OptSampling2) == "once" ? 1 : 0;
    exporter->sampleRate1 = std::atoi(Option(ip, OptSamplingRate1).c_str());

    // The spinner holds the current value; without one the stored rate is kept and written back.
    int rate = morphRateSpinner ? morphRateSpinner->GetIVal() : std::atoi(Option(ip, OptMorphRate).c_str());
    exporter->morphFormsPerSecond = rate;
    SetExportOption(ip, OptMorphRate, std::to_string(rate).c_str());

    // Edited in a dialog of their own that stores them in the scene alone; this is where the
    // exporter receives them.
    exporter->worldTitle = Option(ip, OptWorldTitle).c_str();
    exporter->worldInfo = Option(ip, OptWorldInfo).c_str();
}

}  // namespace

// The result is a literal and not null even for an unknown option, so it can go straight into a
// std::string or strcmp.
const char* ExportOptionDefault(int option) {
    for (const OptionDefault& d : defaults)
        if (d.option == option) return d.text;
    return "";
}

// Copies the stored text, or def when there is none, into the caller's buffer and returns that
// buffer. A null def counts as empty, and a longer text is cut to leave room for the terminator.
const char* GetExportOption(Interface* ip, int option, const char* def, char (&buffer)[kOptionBuffer]) {
    const char* text = def ? def : "";
    size_t length = std::strlen(text);
    AppDataChunk* chunk = ip->SceneDataObject()->GetAppDataChunk(DuduExportClassID, SceneExportSuperClass, option);
    if (chunk && chunk->data) {
        // A block from a scene file may lack its terminator or be longer than an option.
        text = static_cast<const char*>(chunk->data);
        length = 0;
        while (length < chunk->length && text[length]) ++length;
    }
    if (length > kOptionBuffer - 1) length = kOptionBuffer - 1;
    std::memcpy(buffer, text, length);
    buffer[length] = 0;
    return buffer;
}

// Replaces the option's chunk. The old one is removed before the copy is made, so text must not
// point into it; a buffer filled by GetExportOption is fine. Null is stored as an empty text,
// which reads back as empty and not as the default.
void SetExportOption(Interface* ip, int option, const char* text) {
    Animatable* scene = ip->SceneDataObject();
    scene->RemoveAppDataChunk(DuduExportClassID, SceneExportSuperClass, option);
    size_t length = std::strlen(text ? text : "");
    if (length > kOptionBuffer - 1) length = kOptionBuffer - 1;
    char* copy = static_cast<char*>(std::malloc(length + 1));
    // The old chunk is gone by now, so the option then reads as its default.
    if (!copy) return;
    std::memcpy(copy, text ? text : "", length);
    copy[length] = 0;
    // The length counts the terminator: "yes" is stored as 4 bytes. The block is passed on to the
    // scene and not freed here.
    scene->AddAppDataChunk(DuduExportClassID, SceneExportSuperClass, option, static_cast<uint32_t>(length + 1), copy);
    ip->SetSaveRequired(1);
}

INT_PTR CALLBACK ExportOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        // Stored first, because the command handlers find the exporter through it.
        SetWindowLongPtr(dialog, GWLP_USERDATA, lParam);
        InitOptionsDialog(dialog, reinterpret_cast<DUDUExport*>(lParam));
        return TRUE;
    case WM_DESTROY:
        // Released here and not at OK or Cancel, so each way of closing the dialog gives it back
        // once.
        if (morphRateSpinner) ReleaseISpinner(morphRateSpinner);
        morphRateSpinner = nullptr;
        return FALSE;
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        switch (id) {
        case IDC_COLOR_PER_VERTEX: {
            bool on = IsDlgButtonChecked(dialog, IDC_COLOR_PER_VERTEX) == BST_CHECKED;
            EnableControl(dialog, IDC_VERTEX_COLORS_CALC, on);
            EnableControl(dialog, IDC_VERTEX_COLORS_HOST, on);
            return TRUE;
        }
        case IDC_MORPH_FORMS: {
            bool on = IsDlgButtonChecked(dialog, IDC_MORPH_FORMS) == BST_CHECKED;
            EnableControl(dialog, IDC_MORPH_RATE_EDIT, on);
            EnableControl(dialog, IDC_MORPH_RATE_SPIN, on);
            return TRUE;
        }
        case IDC_LANGUAGE:
            // Follows the list's current text, as the stored language changes only with OK.
            if (HIWORD(wParam) == CBN_SELCHANGE)
                EnableControl(dialog, IDC_FIELDS, ListText(dialog, IDC_LANGUAGE) == "DUDU");
            return TRUE;
        case IDC_WORLD_INFO:
            ShowWorldInfo(dialog, reinterpret_cast<LPARAM>(ExporterOf(dialog)));
            return TRUE;
        case IDC_ABOUT:
            ShowAboutBox(dialog);
            return TRUE;
        case IDC_SAMPLING:
            // The morph rate is also this dialog's: show what it stored.
            if (ShowSampling(dialog, ExporterOf(dialog)) == 1 && morphRateSpinner)
                morphRateSpinner->SetValue(ExporterOf(dialog)->morphFormsPerSecond, FALSE);
            return TRUE;
        case IDC_HELP_BUTTON: {
            std::string help = ExporterOf(dialog)->hostInterface->GetAppDirectory(APP_HELP_DIR);
            help += "\\worldhelp.hlp";
            WinHelp(dialog, help.c_str(), HELP_CONTENTS, 0);
            return TRUE;
        }
        case IDOK:
            // Must run while the controls and the spinner still exist. The results 1 and 0 tell
            // DoExport to write the file or to stop without touching it.
            ConfirmOptions(dialog, ExporterOf(dialog));
            EndDialog(dialog, 1);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
        }
    }
    default:
        return FALSE;
    }
}
