// The seam through which the PROTO, EXTERNPROTO, ROUTE and IS machinery plugs into the reader.
// A reader without hooks reads VRML 2.0 files that use none of them; their statements fail
// with the usual read errors, and no field is mapped.
#pragma once

#include "qvatom.h"

class QvNode;
class QvReader;

class QvProtoHooks {
public:
    virtual ~QvProtoHooks() = default;

    // Each is called after its keyword has been read; 0 makes the caller post its read error.
    virtual int ReadProto(QvReader& reader) = 0;
    virtual int ReadExternProto(QvReader& reader) = 0;
    virtual int ReadRoute(QvReader& reader) = 0;
    // After each file: binds the reader's pending routes.
    virtual int ResolveRoutes(QvReader& reader) = 0;

    // A type name the VRML 2.0 factory does not know: null when it is no PROTO or EXTERNPROTO;
    // otherwise the instance (its placeholder when no node comes of it), with the depth of the
    // scope it entered (0 when none), after the instance's '{' has been read. Null with a depth
    // below 0: the instance failed and its read error is posted.
    virtual QvNode* InstantiateProto(QvReader& reader, QvAtom typeName, int& scopeDepth) = 0;

    // -1 failure, 0 no mapping, above 0 the value comes from a replay ended by EndIsMapping.
    virtual int ReadIsMapping(QvReader& reader, const char* typeName) = 0;
    virtual void EndIsMapping(QvReader& reader, int result) = 0;

    // The instance's first node has read its body; leave the scope when still inside it.
    virtual void CloseProtoScopeAt(QvReader& reader, int depth) = 0;
};
