// The DUDU extension node set: VRML 1.0 nodes for animation and behaviour, each type named by its
// base name followed by "_brl_ext", with the field declaration that makes it self-describing to
// other VRML 1.0 readers. One row per type; the writers open every extension node through it.
#pragma once

#include <string>

struct DuduNodeType {
    const char* base;         // "PositionKey"
    const char* declaration;  // the "fields [ ... ]" line, with its line feed
    bool bothDialects;        // also written in the VRML 1.0 dialect
};

// The row of a base name, null for a name outside the set.
const DuduNodeType* FindDuduNodeType(const char* base);
// The type name as written: the base name and "_brl_ext".
std::string DuduTypeName(const DuduNodeType& type);
// Whether the declaration is written: in the VRML 1.0 dialect always (a reader there knows none
// of these types), in DUDU when field declarations are asked for.
bool WritesDeclaration(int vrml10Only, int writeFieldDecls);
