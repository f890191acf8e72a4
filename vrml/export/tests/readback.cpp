/*
 * Parses an exported file and turns the result into a tree of plain strings that tests can
 * compare. ReadBackExport opens the file, runs the reader, copies the nodes through Copy and
 * ValueOf, and then frees the node tree and the dictionaries. Errors are taken from the system
 * log, from the entries added since the call began. The module, the file name and the message log
 * are set outside the reader for the length of a read, so two reads must not overlap.
 */
#include "readback.h"

#include <cstdio>

#include <zlib.h>

#include "qvbuiltins.h"
#include "qvextnodes.h"
#include "qvnode.h"
#include "qvnodefactory.h"
#include "qvnodenames.h"
#include "qvnodes1.h"
#include "qvproto.h"
#include "qvreader.h"
#include "qvstatements.h"
#include "readerrors.h"
#include "resload.h"
#include "systemlog.h"
#include "windows.h"

namespace {

// %g keeps six significant digits and drops trailing zeros, so 0.5 gives "0.5" and a third gives
// "0.333333". Expected texts in tests must be written that way.
std::string Numbers(const float* v, int n) {
    std::string s;
    char text[32];
    for (int i = 0; i < n; ++i) {
        std::snprintf(text, sizeof text, "%g", static_cast<double>(v[i]));
        s += (i ? " " : "") + std::string(text);
    }
    return s;
}

// The values and names are parallel arrays belonging to the field's enum type. A value that is not
// listed gives "?" instead of failing.
std::string EnumName(const QvSFEnum& field, const QvNode& node) {
    int n = 0;
    const int* values = nullptr;
    const QvAtom* names = nullptr;
    node.GetFieldData()->GetEnumValues(field.enumType, n, values, names);
    for (int i = 0; i < n; ++i)
        if (values[i] == field.value) return names[i].Text();
    return "?";
}

// With n at 0 the pointer is not touched, so a hide key can pass nullptr and gives just "frame 5",
// with no space after it.
std::string Framed(int frame, const float* v, int n) {
    return "frame " + std::to_string(frame) + (n ? " " + Numbers(v, n) : "");
}

// Key nodes: "frame N" and the value; the styles' spline parameters and pivot.
std::string KeyValueOf(QvNode* node) {
    if (auto* p = dynamic_cast<QvPositionKey*>(node)) return Framed(p->frame.value, p->translation.value, 3);
    if (auto* r = dynamic_cast<QvRotationKey*>(node)) return Framed(r->frame.value, r->rotation.value, 4);
    if (auto* s = dynamic_cast<QvScaleKey*>(node)) return Framed(s->frame.value, s->scale.value, 3);
    if (auto* c = dynamic_cast<QvColorKey*>(node)) return Framed(c->frame.value, c->color.value, 3);
    if (auto* h = dynamic_cast<QvHideKey*>(node)) return Framed(h->frame.value, nullptr, 0);
    if (auto* a = dynamic_cast<QvAnimationStyle*>(node)) {
        // This order is the order in the text after "tcb": tension, continuity, bias, ease to,
        // ease from.
        const float tcb[5] = {a->tension.value, a->continuity.value, a->bias.value, a->easeTo.value, a->easeFrom.value};
        return "splineUse " + std::to_string(a->splineUse.value) + " tcb " + Numbers(tcb, 5) + " pivot " +
               Numbers(a->pivotOffset.value, 3);
    }
    if (auto* f = dynamic_cast<QvAnimationFrames*>(node))
        return "length " + std::to_string(f->length.value) + " rate " + Numbers(&f->rate.value, 1);
    return "";
}

std::string ValueOf(QvNode* node) {
    // An empty text from KeyValueOf means the node is not a key, style or frames node; the other
    // node classes are tried after that.
    if (std::string key = KeyValueOf(node); !key.empty()) return key;
    if (auto* info = dynamic_cast<QvInfo*>(node)) return info->string.value.Text();
    if (auto* t = dynamic_cast<QvTranslation*>(node)) return Numbers(t->translation.value, 3);
    if (auto* r = dynamic_cast<QvRotation*>(node)) return Numbers(r->rotation.value, 4);
    if (auto* s = dynamic_cast<QvScale*>(node)) return Numbers(s->scaleFactor.value, 3);
    if (auto* h = dynamic_cast<QvShapeHints*>(node)) return EnumName(h->vertexOrdering, *h);
    return "";
}

// The names and texts are copied: the reader's interned names go with its dictionaries.
ReadBackNode Copy(QvNode* node) {
    ReadBackNode out;
    // A node the reader did not recognise has no class of its own, so its type comes from the name
    // it carries, or "?" without one.
    if (QvNodeClass* cls = node->NodeClass())
        out.type = cls->typeName;
    else if (auto* unknown = dynamic_cast<QvUnknownNode*>(node))
        out.type = unknown->ClassName() ? unknown->ClassName() : "?";
    out.name = node->defName.Text();
    out.value = ValueOf(node);
    // The child list can be null on a node, which then simply has no children. The recursion goes
    // as deep as the file's nesting.
    if (node->childList)
        for (int i = 0; i < node->childList->Count(); ++i) out.children.push_back(Copy(node->childList->At(i)));
    return out;
}

void Summarize(const ReadBackNode& node, int depth, std::string& out) {
    out += std::string(2 * depth, ' ') + node.type;
    if (!node.name.empty()) out += " DEF " + node.name;
    if (!node.value.empty()) out += " " + node.value;
    out += "\n";
    for (const ReadBackNode& child : node.children) Summarize(child, depth + 1, out);
}

QvNodeFactory& BuiltInFactory() {
    // The static is initialised once, so the built-in classes are registered a single time however
    // many files are read.
    static QvNodeFactory& factory = [] () -> QvNodeFactory& {
        RegisterBuiltInNodeClasses(QvNodeFactory::BuiltIn());
        return QvNodeFactory::BuiltIn();
    }();
    return factory;
}

}  // namespace

std::string ReadBack::Summary() const {
    std::string out;
    Summarize(root, 0, out);
    return out;
}

ReadBack ReadBackExport(const std::string& path) {
    ReadBack result;
    standin::SystemLog* log = standin::TheSystemLog();
    // Entries from before this call belong to earlier work. Remembering the count keeps them out
    // of the errors reported here.
    const size_t logged = log->Entries().size();
    SetModuleInstance(GetModuleHandle("libworldwriter_readback.so"));
    BeginImportMessages(log);
    SetImportFileName(path.c_str());

    // gzopen also reads files that are not compressed, so both kinds of export take this path.
    gzFile stream = gzopen(path.c_str(), "rb");
    if (!stream) {
        result.errors.push_back("cannot open " + path);
    } else {
        QvNode* root = nullptr;
        {
            // The inner block ends the two readers before the stream they read from is closed.
            QvReader reader(nullptr, nullptr);
            reader.SetNodeFactory(&BuiltInFactory());
            QvProtoReader protos(reader);
            reader.SetInput(stream);
            reader.currentFileName = path.c_str();
            const int ok = ReadVrmlFile(reader, root);
            if (ok && root) {
                // This reference keeps the tree alive after the reader is gone and is given back
                // by the Release below. A failed read can leave a partial tree, which is destroyed
                // instead.
                root->AddRef();
            } else {
                DestroyUnowned(root);
                root = nullptr;
                // A failure that logged nothing would otherwise look like a clean read with an
                // empty tree.
                if (log->Entries().size() == logged) result.errors.push_back("read failed without a message");
            }
        }
        gzclose(stream);
        if (root) {
            result.root = Copy(root);
            root->Release();
        }
        // This must come last: the copy needs the names in the dictionaries, and so may the nodes
        // until they are released.
        FreeNodeDictionaries();
    }
    for (size_t i = logged; i < log->Entries().size(); ++i) result.errors.push_back(log->Entries()[i].text);
    SetImportFileName(nullptr);
    BeginImportMessages(nullptr);
    return result;
}
