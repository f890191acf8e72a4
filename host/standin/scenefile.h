// The scene file: the whole scene (settings, the scene's AppData, every node with its transform and
// object, every object reachable through references, with their own chunks and AppData) written
// through the chunk streams of ioapi.h.
//
// Layout: the 4 bytes "PLMS", a 32-bit format version (1), then chunks:
//   0x0001 settings: current time, animation range start and end, frame rate
//   0x0002 scene AppData (container of 0x0105 entries)
//   0x0003 render settings (rendersettingschunk.h); a file without them loads the defaults
//   0x0010 items (container): one 0x0100 per node or object, numbered from 0 in file order:
//          0x0101 class: super-class, class id (two words)
//          0x0102 references: count, then each reference's item number (-1 for none)
//          0x0103 the object's own chunks (its Save)
//          0x0104 its AppData: 0x0105 entries of class id, super-class, sub id, then the bytes
//   0x0020 node order: the item numbers of the nodes, depth first in child order
// Items are numbered depth first from the nodes through their references, so a scene saved,
// loaded and saved again gives the same bytes.
//
// Saving writes through the platform's file replacement: a failed write keeps the old file, and
// the error text says why the write failed.
//
// Loading is outside input. A file that is not a scene file, is truncated, holds an item without
// its data chunk, names a class no module offers, holds a reference to a missing item, a reference cycle or a node
// loop, puts into a reference slot that the object's constructor filled an object of another super-class, or whose
// object's Load fails, is refused with an error text, and the scene in memory stays as it was. Only a file that loads
// completely replaces the scene; then the patch requests are filled, the post-load callbacks run, and objects that
// nothing references are deleted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hostapi.h"

class Interface;

class HOST_API SceneFile {
public:
    static bool Save(Interface* ip, const std::string& path, std::string* error);
    static bool Load(Interface* ip, const std::string& path, std::string* error);
    static bool SaveToBytes(Interface* ip, std::vector<uint8_t>& bytes, std::string* error);
    static bool LoadFromBytes(Interface* ip, const std::vector<uint8_t>& bytes, std::string* error);
};
