// The document chunks of a panorama file: "HSPT" (hot spots as rectangles or outlines with their
// action texts), "FILE" (embedded files) and "NOTE" (a block of eleven texts).
//
// Every reader checks the whole chunk before it changes anything: a count, a length or a text
// that runs past the chunk refuses the chunk. Embedded files are written into the engine's temp
// folder only: names holding '\', '/', ':' or "..", characters no file name may hold, empty
// names, names over 255 characters and device names are skipped and the rest extracted. A file
// that is not one of the viewer's own kinds (sounds, movies, avatars, pictures, panoramas) is
// written only when the user agrees, asked once per chunk with No as the default answer.
#pragma once

#include <string>

// Result codes of the readers.
constexpr int ChunkRead = 0;
constexpr int ChunkRefused = 1;
constexpr int ChunkNoData = 3;

// True for a name the viewer plays or shows itself; the name is in lower case.
bool IsViewerOwnKind(const std::string& name);
// True for a name that may be created in the temp folder.
bool IsSafeEmbeddedName(const std::string& name);
