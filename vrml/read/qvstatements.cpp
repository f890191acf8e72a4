/*
 * Reads one statement at a time and turns it into a node, or into nothing. File-level and child
 * statements share one loop, which takes the first name and passes it to the USE lookup, the
 * keyword reader or the node reader. The node reader checks the braces, creates the node from its
 * type name and lets it read its own body. Success with a null node is a normal outcome, so
 * callers must look at both the return value and the node.
 */
#include "qvstatements.h"

#include "qvnode.h"
#include "qvnodefactory.h"
#include "qvreader.h"
#include "readerrors.h"
#include "resload.h"

namespace {

// An unknown USE name in a Child statement is always reported; at FileLevel the caller's quiet
// flag decides.
enum class StatementKind { FileLevel, Child };

// None means that nothing was read beyond the name, which may still be a node type. Handled means
// that the statement was consumed and gives no node.
enum class Keyword { None, Handled, Failed };

QvVrmlVersion VersionOf(const QvReader& reader) {
    return reader.version >= 2.0f ? QvVrmlVersion::Vrml2 : QvVrmlVersion::Vrml1;
}

void PostWithKeyword(QvReader& reader, int id, const char* keyword) {
    const char* text = LoadResText(id);
    // The text is passed as an argument and not as the format, so a percent sign in it is printed
    // as it stands.
    PostReadError(reader, "%s%s", text ? text : "", keyword);
}

Keyword ReadKeywordStatement(QvReader& reader, QvAtom name) {
    // Below 2.0 these words are not keywords, so PROTO goes on to be read as a node type.
    if (reader.version < 2.0f) return Keyword::None;
    int ok;
    int error;
    if (QvAtom::Is(name, "PROTO")) {
        ok = reader.ReadProto();
        error = IDS_PROTO_STATEMENT;
    } else if (QvAtom::Is(name, "EXTERNPROTO")) {
        ok = reader.ReadExternProto();
        error = IDS_EXTERNPROTO_STATEMENT;
    } else if (QvAtom::Is(name, "ROUTE")) {
        ok = reader.ReadRoute();
        error = IDS_ROUTE_STATEMENT;
    } else {
        return Keyword::None;
    }
    if (ok) return Keyword::Handled;
    PostReadError(reader, LoadResText(error));
    return Keyword::Failed;
}

int ReadNodeBody(QvReader& reader, QvAtom typeName, QvAtom defName, QvNode*& node) {
    node = nullptr;
    // The name stays on the definitions in progress while the body is read, so that a USE of
    // it inside the body yields no node rather than the node itself (a cycle).
    reader.PushDefName(defName);
    // Taken before the node is created, so that the name is registered in and removed from the
    // same table even if making a PROTO instance opens a scope.
    QvDefTable* table = reader.DefTable();
    int scopeDepth = 0;
    node = CreateNodeByName(reader, typeName, defName, scopeDepth);
    if (!node) {
        reader.PopDefName();
        return 0;
    }
    if (!defName.IsEmpty()) reader.RegisterDef(defName, node, table);
    const int ok = node->ReadInstance(reader);
    reader.PopDefName();
    // The instance's scope stays open while the body is read and is closed on failure too.
    if (scopeDepth > 0) reader.CloseProtoScopeAt(scopeDepth);
    if (!ok) {
        // The name goes first, or the table would keep a pointer to a deleted node.
        if (!defName.IsEmpty()) reader.UnregisterDef(defName, node, table);
        delete node;
        node = nullptr;
        return 0;
    }
    return 1;
}

int ExpectBrace(QvReader& reader, char brace) {
    char c;
    if (reader.ReadChar(c) && c == brace) return 1;
    if (reader.AtEnd())
        PostReadError(reader, LoadResText(IDS_EXPECTED_EOF), brace);
    else
        PostReadError(reader, LoadResText(IDS_EXPECTED_GOT), brace, c);
    return 0;
}

// Reads an optional DEF, the type name, '{', the body and '}'. A Script (VRML 2.0) is skipped:
// `skipped` tells the caller to read the next statement in its place.
int ReadNodeInstance(QvReader& reader, QvAtom firstName, QvNode*& node, bool& skipped) {
    node = nullptr;
    skipped = false;
    QvAtom defName = QvAtom::EmptyAtom();
    QvAtom typeName = firstName;
    if (QvAtom::Is(firstName, "DEF")) {
        if (!reader.ReadName(defName, 0) || !reader.ReadName(typeName, 1)) {
            PostWithKeyword(reader, IDS_EOF_AFTER, "DEF");
            return 0;
        }
        if (defName.IsEmpty()) {
            PostWithKeyword(reader, IDS_NO_NAME_AFTER, "DEF");
            return 0;
        }
        if (typeName.IsEmpty()) {
            PostReadError(reader, LoadResText(IDS_INVALID_DEFINITION), defName.Text());
            return 0;
        }
    }
    // Tested after DEF has been handled, so DEF S Script { } is skipped as well and S is not
    // registered here.
    if (reader.version >= 2.0f && QvAtom::Is(typeName, "Script")) {
        skipped = true;
        if (reader.SkipItem()) return 1;
        PostReadError(reader, LoadResText(IDS_EXPECTED_EOF), '}');
        return 0;
    }
    if (!ExpectBrace(reader, '{')) return 0;
    // LeaveNode is called only after a successful EnterNode, on the good and the failed path
    // alike.
    if (!reader.EnterNode()) return 0;
    const int ok = ReadNodeBody(reader, typeName, defName, node);
    if (!ok) SkipRestOfBody(reader);
    reader.LeaveNode();
    if (!ok) return 0;
    // If the closing brace is missing the statement fails with node still set, and freeing it
    // falls to the caller.
    return ExpectBrace(reader, '}');
}

// `silent` is set when the name is missing without a message: quietly, or inside its own DEF.
QvNode* FindUse(QvReader& reader, int quiet, bool& silent) {
    silent = false;
    QvAtom name;
    if (!reader.ReadName(name, 0)) {
        PostWithKeyword(reader, IDS_EOF_AFTER, "USE");
        return nullptr;
    }
    QvNode* found = reader.FindDef(name);
    // In DEF A Group { children USE A } the name is already registered while the body is read, so
    // the lookup alone would return the unfinished node. This test turns it into a silent null.
    if (!name.IsEmpty() && reader.IsBeingDefined(name, found)) {
        silent = true;
        return nullptr;
    }
    if (QvNode* node = found) {
        node->statusFlags |= NODE_USED_BY_USE;
        return node;
    }
    silent = quiet != 0;
    if (!silent) PostReadError(reader, LoadResText(IDS_UNKNOWN_REFERENCE), name.Text());
    return nullptr;
}

// The statement after a keyword (PROTO, EXTERNPROTO, ROUTE) or a skipped Script is read in a
// loop rather than by recursion, so that a long run of them cannot exhaust the stack.
int ReadAnyStatement(QvReader& reader, StatementResult& result, int quiet, StatementKind kind) {
    result = StatementResult{};
    for (;;) {
        QvAtom name;
        if (!reader.ReadName(name, 1)) return 0;
        // No name at all also counts as success with a null node; the caller must find out whether
        // the input ended or a stray character follows.
        if (name.IsEmpty() || QvAtom::Is(name, "NULL")) return 1;
        if (QvAtom::Is(name, "USE")) {
            bool silent = false;
            QvNode* node = FindUse(reader, kind == StatementKind::Child ? 0 : quiet, silent);
            // A silent miss is success without a node, a reported one fails the statement.
            if (!node) return silent ? 1 : 0;
            // The created flag stays 0 here, which tells the caller that the node belongs to an
            // earlier definition and must not be destroyed with this statement.
            result.node = node;
            node->AfterRead(reader);
            return 1;
        }
        const Keyword keyword = ReadKeywordStatement(reader, name);
        if (keyword == Keyword::Failed) return 0;
        if (keyword == Keyword::Handled) {
            // The quiet flag covers only the first statement; once a keyword statement has been
            // read, an unknown USE name is reported.
            quiet = 0;
            continue;
        }
        bool skipped = false;
        QvNode* node = nullptr;
        const int ok = ReadNodeInstance(reader, name, node, skipped);
        if (skipped) {
            if (!ok) return 0;
            continue;
        }
        // Stored before the check of ok, so that a node lacking only its closing brace still
        // reaches the caller for cleanup.
        result.node = node;
        result.created = node ? 1 : 0;
        if (!ok) return 0;
        node->AfterRead(reader);
        return 1;
    }
}

}  // namespace

void DestroyUnowned(QvNode* node) {
    // A node with a nonzero reference count is left to its holders.
    if (node && node->refCount == 0) delete node;
}

// Null covers both a reported and a silent miss; the difference is dropped here.
QvNode* LookupUse(QvReader& reader, int quiet) {
    bool silent = false;
    return FindUse(reader, quiet, silent);
}

int ReadStatement(QvReader& reader, StatementResult& result, int quiet) {
    return ReadAnyStatement(reader, result, quiet, StatementKind::FileLevel);
}

int ReadChildStatement(QvReader& reader, QvNode*& node) {
    StatementResult result;
    const int ok = ReadAnyStatement(reader, result, 0, StatementKind::Child);
    // Set on failure too, so the caller may receive a node along with 0.
    node = result.node;
    return ok;
}

void SkipRestOfBody(QvReader& reader) {
    int depth = 0;
    char c;
    while (reader.GetChar(c)) {
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            // Depth counts the braces opened since the call: in "a { b } c }" it goes 0, 1, 0, and
            // the last brace is put back for the caller. End of input also ends the skip, without
            // a message.
            if (depth == 0) {
                reader.PutBack(c);
                return;
            }
            --depth;
        }
    }
}

// Tries the built-in classes first, then PROTO definitions from 2.0 on, and last a node of unknown
// class that describes itself with "fields". The DEF name is not used.
QvNode* CreateNodeByName(QvReader& reader, QvAtom typeName, QvAtom, int& scopeDepth) {
    scopeDepth = 0;
    const QvNodeFactory& factory = reader.NodeFactory();
    QvNode* node = factory.Create(VersionOf(reader), typeName.Text());
    if (!node && reader.version >= 2.0f) {
        node = reader.InstantiateProto(typeName, scopeDepth);
        // A negative depth ends the search with no message from here; it is reset to 0 because the
        // caller closes a scope only for a positive depth.
        if (scopeDepth < 0) {
            scopeDepth = 0;
            return nullptr;
        }
    }
    if (node) return node;
    QvText token;
    if (reader.ReadString(token) && token.Equals("fields")) {
        auto* unknown = new QvUnknownNode;
        unknown->SetClassName(typeName.Text());
        // The word was read only to recognise the node, so it is put back for the node's own body
        // reader.
        reader.PutBackToken(token.text);
        return unknown;
    }
    PostReadError(reader, LoadResText(IDS_UNKNOWN_CLASS), typeName.Text());
    return nullptr;
}
