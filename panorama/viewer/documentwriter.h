// Writing the document chunks of a panorama file (documentchunks.h has their layout) from option
// words, so that the shell can make interactive panoramas:
//   hotspot=PAN1,TILT1,PAN2,TILT2:ACTION   a rectangle in degrees with its action text
//   outline=PAN,TILT/PAN,TILT/...:ACTION   an outline of 3 to 255 points
//   file=PATH                              a file carried under its name without folder, with
//                                          "~" in front as actions name carried files
//   note=TEXT                              the next of the eleven note texts
// The hot spots are stored as rectangles when all of them are (at most 255), else as outlines.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class ChunkContainer;

struct DocumentParts {
    struct HotSpot {
        bool rectangle;
        std::vector<std::pair<float, float>> points;  // pan, tilt; a rectangle's two corners
        std::string action;
    };
    struct File {
        std::string name;
        std::vector<uint8_t> data;
    };
    std::vector<HotSpot> hotSpots;
    std::vector<File> files;
    std::vector<std::string> notes;
};

// True for a word that begins with one of the keys above.
bool IsDocumentOption(const std::string& word);
// False, with the reason, for a damaged option or a file that cannot be read.
bool AddDocumentOption(const std::string& word, DocumentParts& parts, std::string& error);

std::vector<uint8_t> HotSpotChunk(const DocumentParts& parts);
std::vector<uint8_t> FileChunk(const DocumentParts& parts);
std::vector<uint8_t> NoteChunk(const DocumentParts& parts);

// Puts the chunks that have content; false when the container refuses one.
bool PutDocumentChunks(ChunkContainer& container, const DocumentParts& parts);
