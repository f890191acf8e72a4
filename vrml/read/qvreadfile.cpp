// A whole file: its statements, with several roots gathered under one group (a Separator below
// version 2.0, a Group from 2.0 on).
#include "qvnode.h"
#include "qvnodefactory.h"
#include "qvreader.h"
#include "qvstatements.h"
#include "readerrors.h"
#include "resload.h"

namespace {

class RootBuilder {
public:
    explicit RootBuilder(QvReader& r) : reader(r) {}

    // 0 when the group class cannot be made.
    int Add(const StatementResult& result) {
        if (!group && !MakeGroup()) return 0;
        if (separator)
            separator->childList->Append(result.node);
        else
            children->Append(result);
        return 1;
    }

    QvNode* Group() const { return group; }

private:
    int MakeGroup() {
        const bool vrml2 = reader.version >= 2.0f;
        group = reader.NodeFactory().Create(vrml2 ? QvVrmlVersion::Vrml2 : QvVrmlVersion::Vrml1,
                                            vrml2 ? "Group" : "Separator");
        if (!group) return 0;
        if (!vrml2) {
            separator = dynamic_cast<QvGroup*>(group);
        } else if (QvFieldData* data = group->GetFieldData()) {
            children = dynamic_cast<QvMFNode*>(data->FindField(group, QvAtom::Intern("children")));
            if (children) children->SetCount(0);
        }
        if (!separator && !children) {
            delete group;
            group = nullptr;
            return 0;
        }
        return 1;
    }

    QvReader& reader;
    QvNode* group = nullptr;
    QvGroup* separator = nullptr;
    QvMFNode* children = nullptr;
};

void PostExtraCharacter(QvReader& reader) {
    char c;
    reader.ReadChar(c);
    PostReadError(reader, LoadResText(IDS_EXTRA_CHARACTERS), c);
}

// The node of a statement that is nobody's: created by it and not held by the root.
void DestroyResult(const StatementResult& result) {
    if (result.created) DestroyUnowned(result.node);
}

}  // namespace

namespace {

int ReadStatements(QvReader& reader, QvNode*& root) {
    root = nullptr;
    StatementResult first;
    if (!ReadStatement(reader, first, 0)) {
        root = first.node;
        return 0;
    }
    // A root is always made by its own file: a node of an earlier file named by USE is wrapped,
    // so that destroying this file's root never destroys another file's node.
    if (reader.AtEnd() && (first.created || !first.node)) {
        root = first.node;
        return 1;
    }
    if (!first.node) {
        PostExtraCharacter(reader);
        return 0;
    }
    RootBuilder builder(reader);
    while (!reader.AtEnd()) {
        StatementResult next;
        if (!ReadStatement(reader, next, 0)) {
            // Once the group exists it holds the first node: the node is freed once, with it.
            DestroyResult(next);
            if (QvNode* group = builder.Group())
                delete group;
            else
                DestroyResult(first);
            return 0;
        }
        if (!next.node) {
            if (reader.AtEnd()) break;
            PostExtraCharacter(reader);
            root = builder.Group() ? builder.Group() : first.node;
            return 0;
        }
        if (!builder.Group() && !builder.Add(first)) {
            DestroyResult(next);
            DestroyResult(first);
            return 0;
        }
        builder.Add(next);
    }
    if (builder.Group()) {
        root = builder.Group();
        return 1;
    }
    if (reader.version < 2.0f && first.created) {
        root = first.node;
        return 1;
    }
    if (!builder.Add(first)) {
        DestroyResult(first);
        return 0;
    }
    root = builder.Group();
    return 1;
}

}  // namespace

int ReadVrmlFile(QvReader& reader, QvNode*& root) {
    const int ok = ReadStatements(reader, root);
    return ok && !reader.inputFailed ? 1 : 0;
}
