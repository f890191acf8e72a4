// The script commands for panorama container files, offered by the utility's class descriptor
// (scriptcommand.h):
//   panorama-write IMAGE OUT [bmp|jpeg] [QUALITY] [thumbnail] [DOCUMENT OPTIONS]
//                                                              stores a BMP or JPEG picture, with
//                                                              hot spots, files and notes
//                                                              (documentwriter.h)
//   panorama-chunks FILE                                       lists a container's chunks
//   panorama-seam FRONT RIGHT BACK LEFT TOP BOTTOM OUT [bmp | jpeg QUALITY] [fov=DEG]
//                                                              seams six faces into a panorama
//   panorama-show IMAGE OUT.bmp [size=WxH] [pan=DEG] [tilt=DEG] [fov=DEG] [frames=N]
//                                                              a view through the viewer engine
//   panorama-preview, panorama-view, panorama-input, panorama-frames, panorama-snapshot
//                                                              the preview window (previewcommands.h)
//   panorama-render CAMERA OUT.hlgv [ID=VALUE ...]             the render button (renderscript.h)
#include <array>
#include <cstdlib>
#include <cstring>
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
#include "documentwriter.h"
#include "facepictures.h"
#include "gvrpequirect.h"
#include "mediafiles.h"
#include "panoramafile.h"
#include "panoramashow.h"
#include "picturefile.h"
#include "previewcommands.h"
#include "renderscript.h"

namespace {

// A command's words as typed; the first is the command's name, so arguments start at index 1.
typedef std::vector<std::string> Words;

// The platform's words for the last error, without the line break it ends in.
std::string LastErrorText() {
    // Read before anything else, since a later platform call could replace the code.
    const DWORD code = GetLastError();
    char text[256];
    // Inserts are ignored because a system message may contain placeholders such as %1 and no
    // arguments are supplied. A length of 0 means no text was found, and the number is reported
    // instead, as in "error 2".
    DWORD length = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                 sizeof text, nullptr);
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r')) --length;
    return length > 0 ? std::string(text, length) : "error " + std::to_string(code);
}

// Reads the options, loads the picture, stores it in a container, adds the document chunks and
// saves. Like the other commands it returns an empty string for success and otherwise the message;
// the summary line is written only at the end.
std::string RunWrite(const Words& words, std::ostream& out) {
    const char* usage =
        "usage: panorama-write IMAGE OUT [bmp|jpeg] [QUALITY] [thumbnail] [hotspot=P1,T1,P2,T2:ACTION]... "
        "[outline=P,T/P,T/...:ACTION]... [file=PATH]... [note=TEXT]...";
    DocumentParts document;
    size_t plainWords = 0;
    // Six plain words are the limit: command, IMAGE, OUT, format, quality and thumbnail. Document
    // options are not counted, so they may be repeated.
    for (const std::string& word : words) plainWords += !IsDocumentOption(word);
    if (words.size() < 3 || plainWords > 6) return usage;
    uint32_t code = CompressionJpeg;
    int quality = 75;
    uint32_t flags = 0;
    // The options may stand in any order, and a later format or quality replaces an earlier one. A
    // number is limited to three digits before it is converted and to 100 after: "90" sets the
    // quality, "101" gives the usage text.
    for (size_t i = 3; i < words.size(); ++i) {
        const std::string& word = words[i];
        std::string error;
        if (IsDocumentOption(word)) {
            // Only collected here; the chunks are written once the picture is in the container.
            if (!AddDocumentOption(word, document, error)) return error;
        } else if (word == "bmp")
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
    std::string error;
    // The block belongs to this function from here on and is freed below.
    HGLOBAL picture = ReadPictureFile(words[1], error);
    if (picture == nullptr) return error;
    auto* header = static_cast<BITMAPINFOHEADER*>(LockBlock(picture));
    // A picture file's pixels-per-metre are its print resolution, not a panorama's angle ranges:
    // the picture is stored as a full panorama.
    header->biXPelsPerMeter = 0;
    header->biYPelsPerMeter = 0;
    ChunkContainer container;
    uint32_t put = container.WritePanoramaImage(header, nullptr, code, quality, flags);
    // Freed before the result is tested, so the failure path needs no cleanup of its own.
    FreeBlock(picture);
    if (put == 0)
        return words[1] +
               ": the picture cannot be stored (width and height must be multiples of 4, "
               "8, 16, 24 or 32 bits)";
    if (!PutDocumentChunks(container, document)) return "the document chunks cannot be stored";
    DWORD written = container.SaveToFile(words[2].c_str());
    // The count must match the whole container, so a file written only in part is reported as a
    // failure too.
    if (written != container.TotalSize()) return "cannot write " + words[2] + ": " + LastErrorText();
    out << words[2] << ": " << written << " bytes, " << container.ChunkCount() << " chunks\n";
    return "";
}

// Tries JPEG first, then a BMP file, then a bare bitmap header. Contents it does not recognise
// yield a description, not an error, so the listing goes on.
std::string DescribeImage(const uint8_t* data, uint32_t size) {
    if (DetectImageType(data, size) == ImageTypeJpeg) {
        BITMAPINFOHEADER header;
        // No pixel buffer is passed, since only the width and height in the header are wanted.
        if (DecodeJpegToDib(data, size, &header, nullptr, 24, 0, nullptr) == 0) return "damaged JPEG stream";
        return "JPEG " + std::to_string(header.biWidth) + " x " + std::to_string(header.biHeight);
    }
    DibView view;
    const char* error = nullptr;
    // The length is tested before the two signature bytes are read.
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        if (!ReadBmpFile(data, size, &view, &error)) return error;
        return "BMP " + std::to_string(view.header.biWidth) + " x " + std::to_string(view.header.biHeight) + ", " +
               std::to_string(view.header.biBitCount) + " bits";
    }
    // 40 bytes is the length of a BITMAPINFOHEADER, and its compression code lies at offset 16.
    if (size >= 40 && DetectImageType(data, size) == ImageTypeBitmap) {
        // The fifth byte stays 0 and ends the four-character code as a string.
        char codec[5] = {};
        std::memcpy(codec, data + 16, 4);
        return std::string("codec image \"") + codec + "\"";
    }
    return "unknown contents";
}

std::string DescribeInit(const uint8_t* data, uint32_t size) {
    InitView view;
    // A block too short to read is described as such and does not stop the listing.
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
    // The revision byte is taken as signed and widened to int, so that it prints as a number and
    // not as a character; 0xFF would show as -1.
    out << words[1] << ": " << container.TotalSize() << " bytes, revision " << int(int8_t(container.Block()[12]))
        << ", " << container.ChunkCount() << " chunks\n";
    for (uint32_t i = 0; i < container.ChunkCount(); ++i) {
        ChunkEntry entry = container.EntryAt(i);
        // The tag is four characters without a terminator, hence the explicit length.
        std::string tag(entry.tag, 4);
        // Entry offsets count from the start of the container's block.
        const uint8_t* data = container.Block() + entry.offset;
        out << "  " << i << "  \"" << tag << "\"  offset " << entry.offset << "  size " << entry.size;
        // Only these three tags have their contents described; other chunks are listed with offset
        // and size alone.
        if (tag == "INIT")
            out << "  " << DescribeInit(data, entry.size);
        else if (tag == "BTMP" || tag == "NAIL")
            out << "  " << DescribeImage(data, entry.size);
        out << "\n";
    }
    return "";
}

// The command has no one to show progress to and never stops.
class QuietProgress : public RenderProgress {
public:
    void SetStatusText(uint32_t) override {}
    void ShowPhase(int32_t) override {}
    bool ReportProgress(int32_t, int32_t) override { return true; }
};

// Nine digits at most, so the largest value, 999999999, fits an int and std::stoi cannot overflow.
bool IsWholeNumber(const std::string& word) {
    return !word.empty() && word.size() <= 9 && word.find_first_not_of("0123456789") == std::string::npos;
}

std::string RunSeam(const Words& words, std::ostream& out) {
    const char* usage = "usage: panorama-seam FRONT RIGHT BACK LEFT TOP BOTTOM OUT [bmp | jpeg QUALITY] [fov=DEG]";
    // Eight words are the command, six faces and OUT; "jpeg", its quality and "fov=" bring the
    // limit to eleven.
    if (words.size() < 8 || words.size() > 11) return usage;
    int format = PanoramaBmp;
    int quality = 75;
    double fieldOfView = 90;
    for (size_t i = 8; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "bmp") {
            format = PanoramaBmp;
        } else if (word == "jpeg" && i + 1 < words.size() && IsWholeNumber(words[i + 1])) {
            format = PanoramaJpeg;
            // The increment uses up the quality word, so the loop does not take it for an option
            // of its own.
            quality = std::stoi(words[++i]);
        } else if (word.compare(0, 4, "fov=") == 0) {
            char* end = nullptr;
            fieldOfView = std::strtod(word.c_str() + 4, &end);
            // Rejects a missing number, trailing text such as "90x", and angles outside the open
            // range 0 to 180. Written as a negated range test, it also rejects NaN, for which both
            // comparisons are false.
            if (end == word.c_str() + 4 || *end != 0 || !(fieldOfView > 0 && fieldOfView < 180)) return usage;
        } else {
            return usage;
        }
    }
    // IsWholeNumber lets no sign through, so only the upper bound needs a test.
    if (quality > 100) return "the quality must lie between 0 and 100";
    std::array<HGLOBAL, 6> pictures = {};
    std::string error;
    // Stops at the first picture that cannot be read; the handles after it stay null.
    for (int face = 0; face < 6 && error.empty(); ++face) pictures[face] = ReadPictureFile(words[1 + face], error);
    // Made before the error is tested, so the pictures read ahead of a failure are handed to it as
    // well.
    FacePictures faces(pictures);
    if (!error.empty()) return error;
    // A size of 0 means the faces cannot be used, and error then holds the reason.
    const int32_t size = faces.FaceSize(error);
    if (size == 0) return error;
    // Four side faces make up the full turn and two face heights the half turn from top to bottom:
    // faces of 512 give 2048 x 1024.
    GvRpEquiRect panorama(4 * size, 2 * size);
    QuietProgress progress;
    if (!panorama.Render(faces, progress)) return "the panorama cannot be made from faces of " + std::to_string(size);
    // A reference into panorama, which therefore has to live until the file is written.
    const ViewImage& image = panorama.Image();
    if (!WritePanoramaFile(image.header, image.pixels, words[7].c_str(), format, quality, WholeDegrees(fieldOfView)))
        return "cannot write " + words[7];
    out << words[7] << ": " << image.width << " x " << image.height << " panorama from faces of " << size << "\n";
    return "";
}

// Joins what the host is told about a command to the function that runs it, so the two cannot
// drift apart.
struct PanoramaCommand {
    ScriptCommandSpec spec;
    std::string (*run)(const Words& words, std::ostream& out);
};

// The count, the listing and the dispatch below all read this table, so a new command needs only a
// row here. A run function takes all the words, its own name included, and returns an empty string
// on success.
const PanoramaCommand commands[] = {
    {{"panorama-write", "IMAGE OUT [bmp|jpeg] [QUALITY] [thumbnail]", "store a BMP or JPEG picture as a panorama file"},
     RunWrite},
    {{"panorama-chunks", "FILE", "list the chunks of a panorama file"}, RunChunks},
    {{"panorama-seam", "FRONT RIGHT BACK LEFT TOP BOTTOM OUT [bmp | jpeg QUALITY] [fov=DEG]",
      "seam six square face pictures into a panorama file"},
     RunSeam},
    {{"panorama-show", "IMAGE OUT.bmp [size=WxH] [pan=DEG] [tilt=DEG] [fov=DEG] [frames=N]",
      "write a view of a picture that the viewer engine composed in a headless window"},
     RunPanoramaShow},
    {{"panorama-preview", "IMAGE [fov=DEG] [ini=PATH]", "show a picture in the preview window"}, RunPanoramaPreview},
    {{"panorama-view", "FILE [size=WxH]", "load a panorama file into an engine bound to a headless window"},
     RunPanoramaView},
    {{"panorama-input", "key NAME [ctrl] [shift] | drag X,Y X,Y | click X,Y | dblclick X,Y | mci-done",
      "send a key, a mouse gesture or the end of the MCI play to the current engine window"},
     RunPanoramaInput},
    {{"panorama-frames", "N", "let N frames of the current engine pass"}, RunPanoramaFrames},
    {{"panorama-snapshot", "OUT.bmp", "write the current engine window's pixels as a BMP file"}, RunPanoramaSnapshot},
    {{"media-write", "avatar OUT.avt | movie OUT.avi [ms=N]", "write a 4 x 2 avatar or a short movie with PCM sound"},
     RunMediaWrite},
    {{"panorama-render", "CAMERA OUT.hlgv [ID=VALUE ...]",
      "render a panorama from the camera through the utility's render button, answering its dialogs"},
     RunPanoramaRender},
};

}  // namespace

int GvOxPanClassDesc::ScriptCommandCount() {
    return int(std::size(commands));
}

// index must lie between 0 and ScriptCommandCount() - 1.
ScriptCommandSpec GvOxPanClassDesc::GetScriptCommand(int index) {
    return commands[index].spec;
}

// Runs the row whose name equals the first word; the comparison is exact, so case matters. No
// words at all, or an unknown name, gives the message at the end.
std::string GvOxPanClassDesc::RunScriptCommand(const std::vector<std::string>& words, std::string& out) {
    for (const PanoramaCommand& command : commands)
        if (!words.empty() && words[0] == command.spec.name) {
            std::ostringstream text;
            std::string error = command.run(words, text);
            // Appended before the error is returned, so the caller also gets what a failing
            // command had already written, and earlier contents of out are kept.
            out += text.str();
            return error;
        }
    return "the panorama utility offers no command \"" + (words.empty() ? std::string() : words[0]) + "\"";
}
