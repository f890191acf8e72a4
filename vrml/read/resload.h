// The module's string loaders. Each returns the string-table text with the given id in a static
// 256-byte buffer of its own (valid until that loader's next call), or null when the module
// handle is not stored or the table has no such entry.
#pragma once

#include "wintypes.h"

void SetModuleInstance(HINSTANCE instance);
HINSTANCE ModuleInstance();

const char* LoadResText(int id);
const char* LoadResTextAlt(int id);

// String-table ids of the reading subsystem.
enum ReaderStringId {
    IDS_VRML_IMPORTER = 7,
    IDS_PROTO_FIELD_TYPE = 16,
    IDS_PROTO_DEFAULT_VALUE = 17,
    IDS_PROTO_KEY = 18,
    IDS_PROTO_EOF_AFTER = 19,
    IDS_LINE = 20,
    IDS_BAD_HEADER = 21,
    IDS_EOF_IN_COMMENT = 22,
    IDS_BITMASK_EOF = 28,
    IDS_BITMASK_EXPECTED = 29,
    IDS_BITMASK_UNKNOWN = 30,
    IDS_FIELD_VALUE = 31,
    IDS_MULTI_VALUE = 32,
    IDS_MULTI_EXPECTED = 33,
    IDS_PROTO_STATEMENT = 34,
    IDS_EXTERNPROTO_STATEMENT = 35,
    IDS_ROUTE_STATEMENT = 36,
    IDS_UNKNOWN_FIELD = 37,
    IDS_FIELD_SPECIFICATIONS = 38,
    IDS_ENUM_UNKNOWN = 42,
    IDS_EXTRA_CHARACTERS = 43,
    IDS_BOOL_NUMBER = 44,
    IDS_BOOL_NAME = 45,
    IDS_NOT_IN_DICTIONARY = 49,
    IDS_EOF_AFTER = 50,
    IDS_UNKNOWN_REFERENCE = 51,
    IDS_NO_NAME_AFTER = 52,
    IDS_INVALID_DEFINITION = 53,
    IDS_EXPECTED_GOT = 54,
    IDS_EXPECTED_EOF = 55,
    IDS_UNKNOWN_CLASS = 56,
    IDS_IMAGE_ENTRIES = 57,
    IDS_NESTED_TOO_DEEP = 58,
    IDS_READ_ERROR = 80,
    IDS_FILE = 81,
    IDS_VRML_ERROR = 82,
};
