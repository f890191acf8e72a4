// Reads a file the exporter wrote back through our own VRML reader (the worldreader's reading
// core with its built-in node classes), as the importer would: the tree it gives, copied out
// before the reader's dictionaries are freed, or the read errors it posted to the host's log.
// The reader runs inside the library worldwriter_readback, whose string table is its own.
#pragma once

#include <string>
#include <vector>

struct ReadBackNode {
    std::string type;              // the node's class, "Separator", "Info" ...
    std::string name;              // its DEF name, empty without one
    std::string value;             // Info: the string; transforms: their field values
    std::vector<ReadBackNode> children;
};

#define READBACK_API __attribute__((visibility("default")))

struct READBACK_API ReadBack {
    std::vector<std::string> errors;  // every log entry of the read, empty for a clean read
    ReadBackNode root;

    // "Type DEF name value" one line per node, children indented by two spaces.
    std::string Summary() const;
};

READBACK_API ReadBack ReadBackExport(const std::string& path);
