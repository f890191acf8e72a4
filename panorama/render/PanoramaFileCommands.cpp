// The script commands for panorama container files, offered by the utility's class descriptor
// (scriptcommand.h):
//   panorama-write IMAGE OUT [bmp|jpeg] [QUALITY] [thumbnail]  stores a BMP or JPEG picture
//   panorama-chunks FILE                                       lists a container's chunks
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ChunkContainer.h"
#include "DibLayout.h"
#include "GlobalBlock.h"
#include "GvOxPanClassDesc.h"
#include "ImageType.h"
#include "InitRecord.h"
#include "JpegCodec.h"
#include "PanoramaImage.h"

namespace {

typedef std::vector<std::string> Words;

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// A packed bitmap (header, colour table, rows) of the picture in a BMP or JPEG file.
HGLOBAL ReadPicture(const std::vector<uint8_t>& bytes, std::string& error) {
    const char* text = nullptr;
    if (DetectImageType(bytes.data(), bytes.size()) == ImageTypeJpeg) {
        HGLOBAL block = DecodeJpegToNewDib(bytes.data(), DWORD(bytes.size()), 24, 0, &text);
        if (block == nullptr) error = text;
        return block;
    }
    DibView view;
    if (!ReadBmpFile(bytes.data(), bytes.size(), &view, &text)) {
        error = text;
        return nullptr;
    }
    HGLOBAL block = AllocFixedBlock(size_t(40 + view.colourBytes + view.pixelBytes));
    auto* out = static_cast<uint8_t*>(LockBlock(block));
    if (out == nullptr) {
        error = "Insufficient Memory";
        return nullptr;
    }
    std::memcpy(out, &view.header, 40);
    std::memcpy(out + 40, view.colours, size_t(view.colourBytes));
    std::memcpy(out + 40 + view.colourBytes, view.pixels, size_t(view.pixelBytes));
    return block;
}

std::string RunWrite(const Words& words, std::ostream& out) {
    const char* usage = "usage: panorama-write IMAGE OUT [bmp|jpeg] [QUALITY] [thumbnail]";
    if (words.size() < 3 || words.size() > 6) return usage;
    uint32_t code = CompressionJpeg;
    int quality = 75;
    uint32_t flags = 0;
    for (size_t i = 3; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "bmp")
            code = 0;
        else if (word == "jpeg")
            code = CompressionJpeg;
        else if (word == "thumbnail")
            flags |= PanoramaThumbnail;
        else if (word.find_first_not_of("0123456789") == std::string::npos && word.size() <= 3 &&
                 std::stoi(word) <= 100)
            quality = std::stoi(word);
        else
            return usage;
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(words[1], bytes)) return "cannot read " + words[1];
    std::string error;
    HGLOBAL picture = ReadPicture(bytes, error);
    if (picture == nullptr) return words[1] + ": " + error;
    const auto* header = static_cast<const BITMAPINFOHEADER*>(LockBlock(picture));
    ChunkContainer container;
    uint32_t put = container.WritePanoramaImage(header, nullptr, code, quality, flags);
    FreeBlock(picture);
    if (put == 0)
        return words[1] +
               ": the picture cannot be stored (width and height must be multiples of 4, "
               "8, 16, 24 or 32 bits)";
    DWORD written = container.SaveToFile(words[2].c_str());
    if (written != container.TotalSize()) return "cannot write " + words[2];
    out << words[2] << ": " << written << " bytes, " << container.ChunkCount() << " chunks\n";
    return "";
}

std::string DescribeImage(const uint8_t* data, uint32_t size) {
    if (DetectImageType(data, size) == ImageTypeJpeg) {
        BITMAPINFOHEADER header;
        if (DecodeJpegToDib(data, size, &header, nullptr, 24, 0, nullptr) == 0) return "damaged JPEG stream";
        return "JPEG " + std::to_string(header.biWidth) + " x " + std::to_string(header.biHeight);
    }
    DibView view;
    const char* error = nullptr;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        if (!ReadBmpFile(data, size, &view, &error)) return error;
        return "BMP " + std::to_string(view.header.biWidth) + " x " + std::to_string(view.header.biHeight) + ", " +
               std::to_string(view.header.biBitCount) + " bits";
    }
    if (size >= 40 && DetectImageType(data, size) == ImageTypeBitmap) {
        char codec[5] = {};
        std::memcpy(codec, data + 16, 4);
        return std::string("codec image \"") + codec + "\"";
    }
    return "unknown contents";
}

std::string DescribeInit(const uint8_t* data, uint32_t size) {
    InitView view;
    if (!ReadInitView(data, size, &view)) return "too short, ignored";
    return "pan " + std::to_string(view.panMinimum) + ".." + std::to_string(view.panMaximum) + ", tilt " +
           std::to_string(view.tiltMinimum) + ".." + std::to_string(view.tiltMaximum) + ", start view " +
           std::to_string(view.startPan) + " " + std::to_string(view.startTilt) + " " + std::to_string(view.startRoll) +
           ", field of view " + std::to_string(view.fieldOfView);
}

std::string RunChunks(const Words& words, std::ostream& out) {
    if (words.size() != 2) return "usage: panorama-chunks FILE";
    ChunkContainer container;
    const char* error = nullptr;
    if (!container.LoadFromFile(words[1].c_str(), &error)) return words[1] + ": " + error;
    out << words[1] << ": " << container.TotalSize() << " bytes, revision " << int(int8_t(container.Block()[12]))
        << ", " << container.ChunkCount() << " chunks\n";
    for (uint32_t i = 0; i < container.ChunkCount(); ++i) {
        ChunkEntry entry = container.EntryAt(i);
        std::string tag(entry.tag, 4);
        const uint8_t* data = container.Block() + entry.offset;
        out << "  " << i << "  \"" << tag << "\"  offset " << entry.offset << "  size " << entry.size;
        if (tag == "INIT")
            out << "  " << DescribeInit(data, entry.size);
        else if (tag == "BTMP" || tag == "NAIL")
            out << "  " << DescribeImage(data, entry.size);
        out << "\n";
    }
    return "";
}

struct PanoramaCommand {
    ScriptCommandSpec spec;
    std::string (*run)(const Words& words, std::ostream& out);
};

const PanoramaCommand commands[] = {
    {{"panorama-write", "IMAGE OUT [bmp|jpeg] [QUALITY] [thumbnail]", "store a BMP or JPEG picture as a panorama file"},
     RunWrite},
    {{"panorama-chunks", "FILE", "list the chunks of a panorama file"}, RunChunks},
};

}  // namespace

int GvOxPanClassDesc::ScriptCommandCount() {
    return int(std::size(commands));
}

ScriptCommandSpec GvOxPanClassDesc::GetScriptCommand(int index) {
    return commands[index].spec;
}

std::string GvOxPanClassDesc::RunScriptCommand(const std::vector<std::string>& words, std::string& out) {
    for (const PanoramaCommand& command : commands)
        if (!words.empty() && words[0] == command.spec.name) {
            std::ostringstream text;
            std::string error = command.run(words, text);
            out += text.str();
            return error;
        }
    return "the panorama utility offers no command \"" + (words.empty() ? std::string() : words[0]) + "\"";
}
