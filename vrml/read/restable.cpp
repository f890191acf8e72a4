/*
 * Maps a numeric message id to its English text by a linear search through one constant table.
 * Callers get a pointer into static storage, so nothing is allocated or freed, and an id without a
 * row comes back as null. The texts are templates: their printf conversions are still unfilled,
 * and whoever formats one has to pass arguments that match in number, order and type.
 */
#include "restable.h"

#include "resload.h"

namespace {

struct ResString {
    int id;
    const char* text;
};

// The conversions bind the code that formats: IDS_MULTI_EXPECTED takes three characters and then
// an int, so reordering them needs a matching change there. Texts that end in a blank, such as
// "VRML read error: ", are the front of a longer message, and the blank keeps the two parts apart.
const ResString kStrings[] = {
    {IDS_VRML_IMPORTER, "VRML Importer"},
    {IDS_PROTO_FIELD_TYPE, "Unknown PROTO declaration field type \"%s\""},
    {IDS_PROTO_DEFAULT_VALUE, "Unable to read default value of field \"%s\""},
    {IDS_PROTO_KEY, "Unknown PROTO declaration key \"%s\""},
    {IDS_PROTO_EOF_AFTER, "Premature end of file after "},
    {IDS_LINE, "   Line %3d"},
    {IDS_BAD_HEADER, "File does not have a valid header string"},
    {IDS_EOF_IN_COMMENT, "EOF reached before end of comment"},
    {IDS_BITMASK_EOF, "EOF reached before '%c' in QvSFBitMask value"},
    {IDS_BITMASK_EXPECTED, "Expected '%c' or '%c', got '%c' in QvSFBitMask value"},
    {IDS_BITMASK_UNKNOWN, "Unknown QvSFBitMask bit mask value \"%s\""},
    {IDS_FIELD_VALUE, "Couldn't read value for field \"%s\""},
    {IDS_MULTI_VALUE, "Couldn't read value %d of field"},
    {IDS_MULTI_EXPECTED, "Expected '%c' or '%c' but got '%c' while reading value %d"},
    {IDS_PROTO_STATEMENT, "Unable to parse PROTO statement"},
    {IDS_EXTERNPROTO_STATEMENT, "Unable to parse EXTERNPROTO statement"},
    {IDS_ROUTE_STATEMENT, "Unable to parse ROUTE statement"},
    {IDS_UNKNOWN_FIELD, "Unknown field \"%s\""},
    {IDS_FIELD_SPECIFICATIONS, "Unable to parse field specifications for node"},
    {IDS_ENUM_UNKNOWN, "Unknown QvSFEnum enumeration value \"%s\""},
    {IDS_EXTRA_CHARACTERS, "Extra characters ('%c') found in input"},
    {IDS_BOOL_NUMBER, "Incorrect value for QvSFBool: %d (must be 0 or 1)"},
    {IDS_BOOL_NAME, "Unknown value (\"%s\") for QvSFBool (must be TRUE or FALSE)"},
    {IDS_NOT_IN_DICTIONARY, "Name \"%s\" (node %x) is not in dictionary"},
    {IDS_EOF_AFTER, "Premature end of file after "},
    {IDS_UNKNOWN_REFERENCE, "Unknown reference \"%s\""},
    {IDS_NO_NAME_AFTER, "No name given after "},
    {IDS_INVALID_DEFINITION, "Invalid definition of %s"},
    {IDS_EXPECTED_GOT, "Expected '%c'; got '%c'"},
    {IDS_EXPECTED_EOF, "Expected '%c'; got EOF"},
    {IDS_UNKNOWN_CLASS, "Unknown class \"%s\""},
    {IDS_IMAGE_ENTRIES, "Not enough entries in SFImage field"},
    {IDS_NESTED_TOO_DEEP, "Nodes nested more than %d levels deep"},
    {IDS_READ_ERROR, "VRML read error: "},
    {IDS_FILE, "   File: "},
    {IDS_VRML_ERROR, "VRML error: "},
};

}  // namespace

const char* FindResString(int id)
{
    // Row order does not matter while the ids are distinct; with a duplicate id the earlier row
    // wins.
    for (const ResString& s : kStrings)
        if (s.id == id)
            return s.text;
    return nullptr;
}
