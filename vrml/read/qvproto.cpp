/*
 * Reads PROTO declarations, their instances and routes on behalf of a reader. A declaration is
 * kept as text: its interface is parsed at the first instance, and its body is replayed through
 * the reader for each instance in a new scope. The lexical pointer decides which names are
 * visible, while the stack records which scopes are open and what to restore. An IS value moves
 * the reader to the text and scope where the value was written, until EndIsMapping moves it back.
 * After a successful instance the scope stays open until CloseProtoScopeAt gets the depth handed
 * out.
 */
#include "qvproto.h"

#include <cstring>

#include "qv2node.h"
#include "qvchars.h"
#include "qvfields.h"
#include "qvreader.h"
#include "qvroute.h"
#include "qvstatements.h"
#include "readerrors.h"
#include "resload.h"

namespace {

// The size of each buffer in ReadRoute, passed along as the limit for one part.
constexpr int kRoutePart = 256;

// Takes over an array made with new[] and frees it after copying; null gives an empty string.
std::string TakeText(char* text) {
    std::string result = text ? text : "";
    delete[] text;
    return result;
}

void PostWithWord(QvReader& reader, int id, const char* word) {
    const char* text = LoadResText(id);
    // The word and the message are passed as arguments, so a percent sign in either is not read as
    // a format.
    PostReadError(reader, "%s%s", text ? text : "", word);
}

// A node value is skipped by its syntax, never built: building it only to find where it ends
// would run its AfterRead (queued files) for a node that is then destroyed.
int SkipNodeValue(QvReader& reader, bool list) {
    char c;
    if (!reader.ReadChar(c)) return 0;
    reader.PutBack(c);
    // A bracketed list counts as one item, so its nodes need not be looked at one by one.
    if (list && c == '[') return reader.SkipItem();
    QvAtom word;
    if (!reader.ReadName(word, 1) || word.IsEmpty()) return 0;
    if (QvAtom::Is(word, "NULL")) return 1;
    if (QvAtom::Is(word, "IS") || QvAtom::Is(word, "USE")) return reader.SkipItem();
    // For "DEF A Cube { }" the two skips here take A and Cube, and the last line takes the braces.
    // Without DEF the type name has already been read, so only the braces are left.
    if (QvAtom::Is(word, "DEF") && (!reader.SkipItem() || !reader.SkipItem())) return 0;
    return reader.SkipItem();
}

// Reads one value of the type to find where it ends; 0 when the type is unknown or the value
// cannot be read.
int SkipValue(QvReader& reader, const std::string& type) {
    if (type == "SFNode" || type == "MFNode") return SkipNodeValue(reader, type == "MFNode");
    // A scratch field that is freed on return; what counts is how far the reader has moved. An
    // unknown type gives null and so 0.
    std::unique_ptr<QvFieldBase> field(QvFieldFactory(QvAtom::Intern(type.c_str())));
    return field && field->ReadValue(reader, 1);
}

// The value ahead is the keyword IS and a name.
bool StartsWithIs(const char* text) {
    // The third character is checked so that a word such as ISLAND is not taken for IS. A text
    // that ends early fails at its terminating zero, before anything past it is read.
    return text && text[0] == 'I' && text[1] == 'S' && !IsIdentifierChar(static_cast<unsigned char>(text[2]));
}

// The replay pointer runs through the characters of this same string, so the difference is the
// position reached. A null pointer means the text is used up: for a text of 10 characters the
// result is then 10. The string must not change during the replay.
size_t ReplayOffset(const QvReader& reader, const std::string& text) {
    return reader.replayText ? static_cast<size_t>(reader.replayText - text.c_str()) : text.size();
}

}  // namespace

QvProtoReader::QvProtoReader(QvReader& r) : reader(r) {
    // The outermost scope uses the reader's own DEF names and does not keep a second set.
    fileScope.defs = &reader.fileScope;
    reader.SetProtoHooks(this);
}

// Scopes still open are closed first, because the reader's DEF scope may point into them.
QvProtoReader::~QvProtoReader() {
    while (!stack.empty()) ExitTop(reader);
    // Another object may have taken over the hooks in the meantime; in that case they are left
    // alone.
    if (reader.ProtoHooks() == this) reader.SetProtoHooks(nullptr);
}

int QvProtoReader::ReadProtoName(QvReader& r, std::string& name) {
    QvAtom atom;
    if (!r.ReadName(atom, 0) || atom.IsEmpty()) {
        PostWithWord(r, IDS_PROTO_EOF_AFTER, "PROTO");
        return 0;
    }
    name = atom.Text();
    return 1;
}

QvProtoReader::Definition* QvProtoReader::Declare(const std::string& name) {
    auto definition = std::make_unique<Definition>();
    definition->declaredIn = lexical;
    Definition* result = definition.get();
    // The list owns the definition and the map only points to it. Declaring a name again redirects
    // the map, while the earlier definition stays alive for scopes that still use it.
    lexical->definitions.push_back(std::move(definition));
    lexical->protos[name] = result;
    return result;
}

// Searches from the innermost scope outwards, so a local PROTO hides one of the same name further
// out.
QvProtoReader::Definition* QvProtoReader::Find(const char* name) const {
    for (const Scope* scope = lexical; scope; scope = scope->parent) {
        const auto it = scope->protos.find(name);
        if (it != scope->protos.end()) return it->second;
    }
    return nullptr;
}

int QvProtoReader::ReadProto(QvReader& r) {
    std::string name;
    if (!ReadProtoName(r, name)) return 0;
    // Both parts are only captured here, so a mistake inside them is reported when an instance is
    // made and not at the declaration.
    char* interfaceText = r.CaptureBracketed('[', ']');
    char* bodyText = interfaceText ? r.CaptureBracketed('{', '}') : nullptr;
    if (!interfaceText || !bodyText) {
        delete[] interfaceText;
        delete[] bodyText;
        return 0;
    }
    Definition* definition = Declare(name);
    definition->interfaceText = TakeText(interfaceText);
    definition->bodyText = TakeText(bodyText);
    return 1;
}

int QvProtoReader::ReadExternProto(QvReader& r) {
    std::string name;
    if (!ReadProtoName(r, name)) return 0;
    Declare(name)->external = true;
    // The two items are the bracketed interface and the location that follows it; neither is kept.
    return r.SkipItem() && r.SkipItem();
}

// Routes written inside a PROTO body name the instance's own nodes, which vanish with its
// scope: they are read and dropped.
int QvProtoReader::ReadRoute(QvReader& r) {
    char parts[4][kRoutePart];
    char to[kRoutePart];
    r.SkipWhitespace();
    // Each end has two parts, a node name and an event name: "ROUTE A.x TO B.y" fills the four
    // parts with A, x, B and y.
    if (!r.ReadRoutePart(parts[0], kRoutePart) || !r.ReadRoutePart(parts[1], kRoutePart)) return 0;
    r.SkipWhitespace();
    if (!r.ReadRoutePart(to, kRoutePart) || std::strcmp(to, "TO") != 0) return 0;
    r.SkipWhitespace();
    if (!r.ReadRoutePart(parts[2], kRoutePart) || !r.ReadRoutePart(parts[3], kRoutePart)) return 0;
    // Checked only after the whole statement is read, so that the reader stands behind it in
    // either case.
    if (lexical != &fileScope) return 1;
    QvRoute* route = NewRoute(parts[0], parts[1], parts[2], parts[3]);
    // The list takes the route only when PushBack returns 1; otherwise it is still ours to free.
    if (r.pendingRoutes.PushBack(route) != 1) FreeRoute(route);
    return 1;
}

// Every pending route is looked at once: bound to its source node, or dropped.
int QvProtoReader::ResolveRoutes(QvReader& r) {
    int all = 1;
    while (r.pendingRoutes.count > 0) {
        auto* route = static_cast<QvRoute*>(r.pendingRoutes.PopFront());
        auto* from = dynamic_cast<Qv2Node*>(r.FindDef(QvAtom::Intern(route->fromName)));
        auto* to = dynamic_cast<Qv2Node*>(r.FindDef(QvAtom::Intern(route->toName)));
        delete[] route->fromName;
        delete[] route->toName;
        // Cleared so that no pointer to freed text stays in the route, which may be passed to
        // FreeRoute just below.
        route->fromName = route->toName = nullptr;
        route->resolved = 1;
        // A name that is not defined and a node that is not a VRML 2.0 node both end up as null
        // here. One such route makes the result 0, but the loop goes on with the rest.
        if (!from || !to || from->AddRoute(route) != 1) {
            FreeRoute(route);
            all = 0;
            continue;
        }
        route->from = from;
        route->to = to;
        to->routeTarget = 1;
    }
    return all;
}

void QvProtoReader::ParseInterface(QvReader& r, Definition& definition) {
    // Set before reading, so a faulty interface is reported once and not for each instance. The
    // declarations read before the error remain usable.
    definition.parsed = true;
    const std::string& text = definition.interfaceText;
    r.BeginReplay(text.c_str());
    for (;;) {
        QvAtom key;
        if (!r.ReadName(key, 1) || key.IsEmpty()) break;
        QvAtom type, name;
        const bool event = QvAtom::Is(key, "eventIn") || QvAtom::Is(key, "eventOut");
        if (!event && !QvAtom::Is(key, "field") && !QvAtom::Is(key, "exposedField")) {
            PostReadError(r, LoadResText(IDS_PROTO_KEY), key.Text());
            break;
        }
        if (!r.ReadName(type, 1) || !r.ReadName(name, 1)) break;
        // Events have a type and a name but no default value to skip.
        if (event) continue;
        if (!std::unique_ptr<QvFieldBase>(QvFieldFactory(type))) {
            PostReadError(r, LoadResText(IDS_PROTO_FIELD_TYPE), type.Text());
            break;
        }
        r.SkipWhitespace();
        const size_t start = ReplayOffset(r, text);
        if (!SkipValue(r, type.Text())) {
            PostReadError(r, LoadResText(IDS_FIELD_VALUE), name.Text());
            PostReadError(r, LoadResText(IDS_PROTO_DEFAULT_VALUE), name.Text());
            break;
        }
        // The stored text runs to the end of the interface, not to the end of the value. In "field
        // SFFloat r 2 field SFFloat h 3" the default of r starts at "2" and includes the rest; a
        // replay reads one value from it and is then ended.
        definition.declarations[name.Text()] = Declaration{type.Text(), text.substr(start)};
    }
    r.EndReplay();
}

// Read in the scope that encloses the instance, before its own scope is entered.
void QvProtoReader::ReadInstanceValues(QvReader& r, Scope& scope) {
    const std::string& text = scope.text;
    r.BeginReplay(text.c_str());
    for (;;) {
        QvAtom name;
        if (!r.ReadName(name, 1) || name.IsEmpty()) break;
        const auto declaration = scope.definition->declarations.find(name.Text());
        if (declaration == scope.definition->declarations.end()) break;
        r.SkipWhitespace();
        const size_t start = ReplayOffset(r, text);
        // The scope is stored with the text because names inside the value must be looked up where
        // the value was written, not in the body that uses it.
        Value value{"", lexical};
        if (StartsWithIs(r.replayText)) {
            if (!ReadChainedValue(r, declaration->second.type, value)) {
                PostReadError(r, LoadResText(IDS_FIELD_VALUE), name.Text());
                break;
            }
        } else if (SkipValue(r, declaration->second.type)) {
            // Points into the scope's own text, which lives on the heap with the scope and is not
            // changed after this.
            value.text = text.c_str() + start;
        } else {
            PostReadError(r, LoadResText(IDS_FIELD_VALUE), name.Text());
            break;
        }
        const bool again = scope.values.Find(name.Text()) != nullptr;
        scope.values.Insert(name.Text()) = value;
        // A field given twice takes the second value, and reading stops there.
        if (again) break;
    }
    r.EndReplay();
}

// Resolves an IS written in an instance that itself stands in a PROTO body. If the enclosing
// instance was given size 5 and this one says "r IS size", r gets the text starting at 5 and the
// scope it came from. One step is enough, since the enclosing instance resolved its own values the
// same way. The types must match exactly.
int QvProtoReader::ReadChainedValue(QvReader& r, const std::string& type, Value& value) {
    QvAtom keyword, target;
    if (!r.ReadName(keyword, 1) || !r.ReadName(target, 1) || target.IsEmpty() || lexical == &fileScope) return 0;
    const auto declaration = lexical->definition->declarations.find(target.Text());
    if (declaration == lexical->definition->declarations.end() || declaration->second.type != type) return 0;
    const Value* given = lexical->values.Find(target.Text());
    value = given ? *given : Value{declaration->second.defaultText.c_str(), lexical->definition->declaredIn};
    return 1;
}

// A body that contains an instance of its own PROTO, directly or through others, would expand
// without end.
bool QvProtoReader::Recurses(const Definition* definition) const {
    for (const Scope* scope = lexical; scope; scope = scope->parent)
        if (scope->definition == definition) return true;
    return false;
}

QvNode* QvProtoReader::InstantiateProto(QvReader& r, QvAtom typeName, int& scopeDepth) {
    // A null result with depth 0 means the name is no PROTO; with -1 it is one, but the instance
    // failed.
    scopeDepth = 0;
    Definition* definition = Find(typeName.Text());
    if (!definition) return nullptr;
    if (Recurses(definition)) {
        PostReadError(r, LoadResText(IDS_PROTO_RECURSIVE), typeName.Text());
        scopeDepth = -1;
        return nullptr;
    }
    if (Depth() >= kMaxDepth) {
        PostReadError(r, LoadResText(IDS_PROTO_TOO_DEEP), kMaxDepth);
        scopeDepth = -1;
        return nullptr;
    }
    // The depth limit alone does not bound the work: bodies with two instances each, nested 20
    // deep, would give 2^20, about a million.
    if (++instances > kMaxInstances) {
        PostReadError(r, LoadResText(IDS_PROTO_TOO_MANY), static_cast<int>(kMaxInstances));
        scopeDepth = -1;
        return nullptr;
    }
    char* captured = r.CaptureUntil('}');
    if (!captured) {
        if (r.AtEnd()) PostReadError(r, LoadResText(IDS_EXPECTED_EOF), '}');
        scopeDepth = -1;
        return nullptr;
    }
    std::string instance = TakeText(captured);
    if (definition->external) {
        // The capture consumed the closing brace, which the caller still expects after the fields.
        r.PutBack('}');
        return new Qv2Unknown;
    }
    if (!definition->parsed) ParseInterface(r, *definition);

    auto scope = std::make_unique<Scope>();
    scope->parent = lexical;
    scope->definition = definition;
    scope->ownDefs.parent = lexical->defs;
    scope->defs = &scope->ownDefs;
    scope->text = std::move(instance);
    ReadInstanceValues(r, *scope);
    // What ExitTop restores. The nesting is saved before the body's replay begins, so closing the
    // scope ends that replay too.
    scope->savedLexical = lexical;
    scope->savedDefs = r.defScope;
    scope->replayNesting = r.replayNesting;
    scope->mappings = mappings.size();
    // Taken before the move below, which leaves the local pointer null.
    lexical = scope.get();
    r.defScope = scope->defs;
    stack.push_back(std::move(scope));
    const int depth = Depth();
    r.BeginReplay(definition->bodyText.c_str());

    // Statements before the first node: a DEF name (the instance is never registered under it),
    // routes, PROTO declarations; a Script or the end of the body yields no node.
    QvNode* node = nullptr;
    bool failed = false;
    for (;;) {
        QvAtom word;
        if (!r.ReadName(word, 1) || word.IsEmpty()) break;
        if (QvAtom::Is(word, "DEF")) {
            if (!r.SkipItem()) break;
            continue;
        }
        if (QvAtom::Is(word, "ROUTE")) {
            // Three items: the source, the word TO and the destination.
            if (!r.SkipItem() || !r.SkipItem() || !r.SkipItem()) break;
            continue;
        }
        if (QvAtom::Is(word, "PROTO") || QvAtom::Is(word, "EXTERNPROTO")) {
            // The new scope is already the lexical one, so a PROTO declared in the body is visible
            // only inside this instance.
            if (!(QvAtom::Is(word, "PROTO") ? ReadProto(r) : ReadExternProto(r))) break;
            continue;
        }
        if (QvAtom::Is(word, "Script")) break;
        char c;
        if (!r.SkipWhitespace() || !r.GetChar(c) || c != '{') break;
        int innerDepth = 0;
        node = CreateNodeByName(r, word, QvAtom::EmptyAtom(), innerDepth);
        // Separates a node that could not be made, which fails the instance, from a body without a
        // node, which gives a Qv2Unknown.
        failed = node == nullptr;
        break;
    }
    // When the first node is itself an instance, its scope opens above this one and closes with it.
    if (node) {
        // The node's fields are still to be read from the body text, so the scope stays open and
        // the caller closes it by this depth.
        scopeDepth = depth;
        return node;
    }
    ExitTop(r);
    if (failed) {
        scopeDepth = -1;
        return nullptr;
    }
    // Must follow ExitTop, which discards text that was put back.
    r.PutBackToken("}");
    return new Qv2Unknown;
}

// Gives -1 on failure, 0 when the value is not an IS, and otherwise the replay nesting after the
// mapped text was opened. In the last case the caller reads the value and then calls EndIsMapping.
int QvProtoReader::ReadIsMapping(QvReader& r, const char* typeName) {
    // Only a value that starts as IS does is read ahead as a word: a text without white space
    // would otherwise be read and put back whole for every field.
    char c;
    if (!r.SkipWhitespace() || !r.GetChar(c)) return -1;
    r.PutBack(c);
    if (c != 'I') return 0;
    QvText word;
    if (!r.ReadWord(word)) return -1;
    if (word.Length() == 0) return 0;
    if (!word.Equals("IS")) {
        // Words such as Inline also start with I; they are put back whole for the normal reading.
        r.PutBackToken(word.text);
        return 0;
    }
    QvAtom target;
    if (!r.ReadName(target, 1) || target.IsEmpty() || lexical == &fileScope) return -1;
    const auto& declarations = lexical->definition->declarations;
    const auto declaration = declarations.find(target.Text());
    if (declaration == declarations.end() || declaration->second.type != typeName) return -1;
    // Saved before either scope is changed, since EndIsMapping restores both from here.
    mappings.push_back(Mapping{lexical, r.defScope});
    const Value* value = lexical->values.Find(target.Text());
    const char* text;
    if (value) {
        text = value->text;
        lexical = value->scope;
    } else {
        text = declaration->second.defaultText.c_str();
        // A default was written in the interface, so its names belong to the scope that declared
        // the PROTO.
        lexical = lexical->definition->declaredIn;
    }
    r.defScope = lexical->defs;
    r.BeginReplay(text);
    return r.replayNesting;
}

// Mappings nest, so the last one opened is the one to end and the number passed in is not needed.
void QvProtoReader::EndIsMapping(QvReader& r, int) {
    if (mappings.empty()) return;
    r.EndReplay();
    lexical = mappings.back().savedLexical;
    r.defScope = mappings.back().savedDefs;
    mappings.pop_back();
}

// The scopes down to this depth end, and a '}' stands for the instance's closing brace, which
// was consumed with its field text.
void QvProtoReader::CloseProtoScopeAt(QvReader& r, int depth) {
    // Depth 0 means no scope was opened, and a smaller current depth means it is already closed;
    // no brace is put back then.
    if (depth <= 0 || Depth() < depth) return;
    while (Depth() >= depth) ExitTop(r);
    r.PutBackToken("}");
}

void QvProtoReader::ExitTop(QvReader& r) {
    Scope& scope = *stack.back();
    while (r.replayNesting > scope.replayNesting) r.EndReplay();
    // Mappings opened inside this scope and not ended are dropped, as they may point to it.
    mappings.resize(scope.mappings);
    r.DropPutBack();
    lexical = scope.savedLexical;
    r.defScope = scope.savedDefs;
    // Comes last, because it destroys the scope that the lines above read from.
    stack.pop_back();
}
