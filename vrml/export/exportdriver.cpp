// The export call: options dialog, output file, header line, name pre-pass, progress window, the
// walk from the scene root, and the result.
#include <cstdio>
#include <vector>

#include "duduexport.h"
#include "exportdialogs.h"
#include "exportoptions.h"
#include "filereplacement.h"
#include "resource.h"
#include "worldwriter.h"

namespace {

const Matrix3 identityMatrix;

unsigned CountNodes(INode* top) {
    unsigned n = 0;
    std::vector<INode*> pending{top};
    while (!pending.empty()) {
        INode* node = pending.back();
        pending.pop_back();
        ++n;
        for (int i = 0; i < node->ChildCount(); ++i) pending.push_back(node->ChildNodeAt(i));
    }
    return n;
}

void ShowExportError(int textId) {
    char text[260] = {}, caption[260] = {};
    LoadString(hInstance, textId, text, sizeof text);
    LoadString(hInstance, IDS_VRML_EXPORT, caption, sizeof caption);
    MessageBox(nullptr, text, caption, MB_OK);
}

}  // namespace

int DUDUExport::DoExport(const TCHAR* name, ExpInterface*, Interface* ip, BOOL) {
    hostInterface = ip;
    startTime = ip->GetAnimRange().Start();
    INT_PTR confirmed = DialogBoxParam(hInstance, MAKEINTRESOURCE(IDD_EXPORT_OPTIONS), nullptr, ExportOptionsDlgProc,
                                       reinterpret_cast<LPARAM>(this));
    // Cancel is a success that touches no file; a dialog that could not be shown is a failure.
    if (confirmed == 0) return 1;
    if (confirmed != 1) return 0;

    outFile = OpenFileReplacement(name ? name : "");
    if (!outFile) {
        ShowExportError(IDS_CANT_CREATE_OUTPUT);
        return 0;
    }
    std::fputs("#VRML V1.0 ascii\n\n", outFile);
    INode* root = ip->RootNode();
    names.NamePrePass(root);
    if (showProgress) OpenProgressWindow(CountNodes(root));
    WriteNode(root, nullptr, 0, 0, 1, identityMatrix, nullptr);
    lodNodes.clear();
    CloseProgressWindow();
    ip->ReleaseTempNode(root);

    // Written through a replacement, so that a failed export leaves the old file.
    bool failed = !CommitFileReplacement(outFile);
    outFile = nullptr;
    if (failed) {
        ShowExportError(IDS_CANT_WRITE_OUTPUT);
        return 0;
    }
    return 1;
}
