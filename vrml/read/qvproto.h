// PROTO, EXTERNPROTO, ROUTE and IS for VRML 2.0 files. A PROTO is kept as its interface and body
// texts; an instance replays the body in a scope of its own, and only the body's first node
// becomes the instance. Scopes are chained, not copied: names defined and PROTOs declared
// inside a scope are looked up through it and its enclosing scopes, and vanish when it ends.
// An IS value given by an instance is read with the scope in which the instance was written; an
// instance's field value may itself be an IS of the instance around it.
// Installing it on a reader (the constructor does) makes the reader use it until it is gone.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "qvhashtable.h"
#include "qvprotohooks.h"
#include "qvreader.h"

class QvProtoReader : public QvProtoHooks {
public:
    // An instance inside its own definition's body (directly or through others) recurses without
    // end and is a read error; instances nested deeper than this are one too.
    static constexpr int kMaxDepth = 200;
    // Instances that instantiate several others can grow without nesting deeply: the number of
    // instances of one import is limited too.
    static constexpr long kMaxInstances = 100000;

    explicit QvProtoReader(QvReader& reader);
    ~QvProtoReader() override;
    QvProtoReader(const QvProtoReader&) = delete;
    QvProtoReader& operator=(const QvProtoReader&) = delete;

    int ReadProto(QvReader& reader) override;
    int ReadExternProto(QvReader& reader) override;
    int ReadRoute(QvReader& reader) override;
    int ResolveRoutes(QvReader& reader) override;
    QvNode* InstantiateProto(QvReader& reader, QvAtom typeName, int& scopeDepth) override;
    int ReadIsMapping(QvReader& reader, const char* typeName) override;
    void EndIsMapping(QvReader& reader, int result) override;
    void CloseProtoScopeAt(QvReader& reader, int depth) override;

    // The number of instance scopes open.
    int Depth() const { return static_cast<int>(stack.size()); }

private:
    struct Scope;
    struct Declaration {
        std::string type;
        std::string defaultText;
    };
    // A field value an instance gives: its text (in the instance's text, or a default of its
    // definition, both kept while the value can be read), and the scope it was written in.
    struct Value {
        const char* text = "";
        Scope* scope = nullptr;
    };
    struct Definition {
        std::string interfaceText;
        std::string bodyText;
        bool external = false;
        bool parsed = false;
        std::unordered_map<std::string, Declaration> declarations;
        Scope* declaredIn = nullptr;
    };
    struct Scope {
        Scope* parent = nullptr;
        QvDefScope* defs = nullptr;
        QvDefScope ownDefs;
        std::unordered_map<std::string, Definition*> protos;
        std::vector<std::unique_ptr<Definition>> definitions;  // replaced ones too, until the end
        const Definition* definition = nullptr;
        std::string text;                                       // an instance's field values as written
        QvHashTable<const char*, Value, QvAddressKeys> values;  // by the interned field name
        Scope* savedLexical = nullptr;
        QvDefScope* savedDefs = nullptr;
        int replayNesting = 0;
        size_t mappings = 0;
    };
    struct Mapping {
        Scope* savedLexical;
        QvDefScope* savedDefs;
    };

    int ReadProtoName(QvReader& reader, std::string& name);
    Definition* Declare(const std::string& name);
    Definition* Find(const char* name) const;
    void ParseInterface(QvReader& reader, Definition& definition);
    void ReadInstanceValues(QvReader& reader, Scope& scope);
    // The value an IS in an instance's field values names: the enclosing instance's own.
    int ReadChainedValue(QvReader& reader, const std::string& type, Value& value);
    bool Recurses(const Definition* definition) const;
    void ExitTop(QvReader& reader);

    QvReader& reader;
    Scope fileScope;
    Scope* lexical = &fileScope;
    std::vector<std::unique_ptr<Scope>> stack;
    std::vector<Mapping> mappings;
    long instances = 0;
};
