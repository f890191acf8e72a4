/*
 * Delivers the characters of an import from three sources in a fixed order: put-back text, then
 * the innermost replay, then the current block of the file or memory text. GetCharFromSources
 * notes which source delivered, and PutBackFromSources uses that note to undo one step. SetInput
 * comes before each file and resets the input state, while the queues, DEF scopes and replays
 * carry over. The header is read on first demand, and its version decides whether commas are white
 * space and whether IS is looked for. PROTO and ROUTE statements are passed on to the hooks.
 */
#include "qvreader.h"

#include <clocale>
#include <cstdio>
#include <cstring>

#include "qvnode.h"
#include "qvnodefactory.h"
#include "qvnodenames.h"
#include "qvprotohooks.h"
#include "qvroute.h"
#include "qvstatements.h"
#include "readerrors.h"
#include "resload.h"

namespace {

struct HeaderEntry {
    const char* text;
    float version;
};

const HeaderEntry kHeaders[] = {
    {"#VRML V1.0 ascii", 1.0f},
    {"#VRML V2.0 utf8", 2.0f},
};

constexpr int kHeaderLength = 256;

bool IsClassicSpace(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The queue owns its records and each record its name, so both are freed; a null entry is popped
// and skipped.
void FreeRecords(CyDQueue& queue) {
    while (queue.count > 0) {
        auto* record = static_cast<QueuedFileRecord*>(queue.PopFront());
        if (record) {
            delete[] record->name;
            delete record;
        }
    }
}

}  // namespace

float LookupHeaderVersion(const char* line) {
    // Only the start of the line is compared, so "#VRML V2.0 utf8 x" still gives 2.0.
    for (const HeaderEntry& entry : kHeaders)
        if (std::strncmp(line, entry.text, std::strlen(entry.text)) == 0) return entry.version;
    return 0.0f;
}

QvReader::QvReader(ImportSceneInterface* import, Interface* main) : importInterface(import), mainInterface(main) {
    const lconv* locale = std::localeconv();
    if (locale && locale->decimal_point && locale->decimal_point[0]) decimalPoint = locale->decimal_point[0];
}

QvReader::~QvReader() {
    FreeRecords(inlineQueue);
    FreeRecords(textureQueue);
    // Only routes that were never bound are left here; bound ones belong to their source node.
    while (pendingRoutes.count > 0) FreeRoute(static_cast<QvRoute*>(pendingRoutes.PopFront()));
}

QvNodeFactory& QvReader::NodeFactory() const {
    return nodeFactory ? *nodeFactory : QvNodeFactory::BuiltIn();
}

// Must come before anything reads the stream, since zlib takes a new buffer size only until then.
void QvReader::SetInput(gzFile input) {
    stream = input;
    memoryData = nullptr;
    memorySize = 0;
    // zlib's own buffer as large as a read block: a compressed file inflates in larger steps.
    if (stream) gzbuffer(stream, kBlock);
    if (stream && block.empty()) block.resize(kKeep + kBlock);
    bytes = block.data();
    position = limit = 0;
    streamEnded = stream == nullptr;
    inputFailed = 0;
    lineNumber = 1;
    version = 0.0f;
    headerRead = 0;
    rereadStack.clear();
    lastByte = 0;
    atEnd = 0;
    lastDelivered = false;
}

void QvReader::SetInput(const char* data, size_t size) {
    // Resets everything first; the text then acts as a single full block, and streamEnded makes
    // Refill find nothing after it.
    SetInput(static_cast<gzFile>(nullptr));
    memoryData = reinterpret_cast<const unsigned char*>(data);
    memorySize = data ? size : 0;
    bytes = memoryData;
    limit = memorySize;
    streamEnded = true;
}

// Keeps the last bytes of the block before the new data, so that put-back works across blocks.
int QvReader::Refill() {
    if (streamEnded || !stream) return 0;
    // After a full first block position is 65536: bytes 65520 to 65535 move to the front and new
    // data starts at 16. On the first read of a file nothing is kept.
    size_t keep = position < kKeep ? position : kKeep;
    std::memmove(block.data(), block.data() + position - keep, keep);
    const int got = gzread(stream, block.data() + keep, static_cast<unsigned>(kBlock));
    // A truncated or damaged stream fails the file; its end would otherwise read as the file's.
    int error = Z_OK;
    const char* message = gzerror(stream, &error);
    if (error != Z_OK && error != Z_STREAM_END && !inputFailed) {
        inputFailed = 1;
        PostReadError(*this, LoadResText(IDS_COMPRESSED_DAMAGED), message ? message : "");
    }
    // The kept bytes stay before position, so the last characters can still be put back. After
    // damage, bytes that gzread did deliver are dropped too.
    if (got <= 0 || inputFailed) {
        streamEnded = true;
        position = limit = keep;
        return 0;
    }
    position = keep;
    limit = keep + static_cast<size_t>(got);
    return 1;
}

int QvReader::ReadByte() {
    if (position >= limit && !Refill()) {
        lastByte = -1;
        return -1;
    }
    lastByte = bytes[position++];
    return lastByte;
}

void QvReader::UnreadByte(int value) {
    // The -1 of the end of input moved nothing in ReadByte, so nothing is stepped back for it.
    if (value >= 0 && position > 0) --position;
}

int QvReader::GetCharFromSources(char& c) {
    atEnd = 0;
    lastDelivered = false;
    if (!rereadStack.empty()) {
        // Remembered in lastReread because the pop removes it and a put-back has to push it again.
        c = lastReread = rereadStack.back();
        rereadStack.pop_back();
        lastSource = Source::Reread;
        lastDelivered = true;
        return 1;
    }
    if (replayText) {
        // The end of a replayed text reads as the end of input until EndReplay.
        const char next = *replayText;
        // atEnd stays 0 here, unlike at the stream's end, so a comment that ends a replayed text
        // posts no error in SkipSpaces.
        if (!next) {
            c = kEndOfInput;
            return 0;
        }
        ++replayText;
        c = next;
        lastSource = Source::Replay;
        lastDelivered = true;
        return 1;
    }
    if (!headerRead && !ReadHeader()) {
        c = kEndOfInput;
        return 0;
    }
    // atEnd was cleared above, so it is set here only when ReadHeader has just used up the input.
    if (atEnd) {
        c = kEndOfInput;
        return 0;
    }
    int value = ReadByte();
    if (value < 0) {
        c = kEndOfInput;
        atEnd = 1;
        return 0;
    }
    // CR LF and a lone CR both become one line feed; for "\rb" the b is given back and read next.
    if (value == '\r') {
        const int after = ReadByte();
        if (after != '\n') UnreadByte(after);
        value = '\n';
    }
    c = static_cast<char>(value);
    if (c == '\n') ++lineNumber;
    lastSource = Source::Stream;
    lastDelivered = true;
    return 1;
}

// Only a character actually delivered goes back, so the end of input is never put back while
// a byte 0xFF of the file is.
void QvReader::PutBackFromSources() {
    if (!lastDelivered) return;
    // Cleared first, so a second put-back in a row does nothing.
    lastDelivered = false;
    switch (lastSource) {
    case Source::Reread:
        rereadStack.push_back(lastReread);
        break;
    case Source::Replay:
        if (replayText) --replayText;
        break;
    case Source::Stream:
        // A line end made of CR LF steps back onto its LF, a lone CR onto itself: either reads
        // again as the same line feed, and is counted again.
        if (position > 0) {
            --position;
            if (bytes[position] == '\n' || bytes[position] == '\r') --lineNumber;
        }
        break;
    }
}

void QvReader::PutBackToken(const char* text) {
    if (!text || !*text) return;
    // A token put back while another is being re-read goes in front of its rest.
    if (!rereadStack.empty()) rereadStack.push_back(' ');
    // The stack is read from its back, so the token goes in last character first: DEF is pushed as
    // F, E, D. The space pushed before it keeps it from running into the text still waiting.
    for (size_t i = std::strlen(text); i > 0; --i) rereadStack.push_back(text[i - 1]);
    // A PutBack right after this does nothing, instead of placing an older character in front of
    // the token.
    lastDelivered = false;
}

int QvReader::ReadHeader() {
    // Set before the first GetChar, which would otherwise call back into this method.
    headerRead = 1;
    char c;
    char line[kHeaderLength + 1];
    int length = 0;
    if (GetChar(c)) {
        // Anything but '#' goes back and leaves length 0, which gives version 0 and the read
        // error.
        if (c != '#') {
            PutBack(c);
        } else {
            line[length++] = c;
            while (GetChar(c)) {
                if (c == '\n') break;
                if (length == kHeaderLength) break;  // the character after the 256th is dropped
                line[length++] = c;
            }
        }
    }
    line[length] = '\0';
    version = length > 0 ? LookupHeaderVersion(line) : 0.0f;
    if (version != 0.0f) return 1;
    PostReadError(*this, LoadResText(IDS_BAD_HEADER));
    return 0;
}

float QvReader::GetVersion() {
    // A bad header is posted once: headerRead stays set, and later calls just return 0.
    if (!headerRead) ReadHeader();
    return version;
}

bool QvReader::IsSpace(unsigned char c) const {
    return IsClassicSpace(c) || (c == ',' && version >= 2.0f);
}

int QvReader::SkipSpaces() {
    // The version must be known before the first comma is judged.
    if (!headerRead && !ReadHeader()) return 0;
    // Spaces and line feeds within the current block are passed over in place; a carriage
    // return, a comment and the block's end take the character by character way.
    if (rereadStack.empty() && !replayText && position < limit) {
        const bool commas = version >= 2.0f;
        size_t at = position;
        for (; at < limit; ++at) {
            const unsigned char b = bytes[at];
            if (b == '\n')
                ++lineNumber;
            else if (b != ' ' && b != '\t' && b != '\v' && b != '\f' && !(b == ',' && commas))
                break;
        }
        if (at > position) lastSource = Source::Stream;
        position = at;
        // The last character delivered may no longer lie just before position, so lastDelivered is
        // cleared; a put-back would land on a skipped space.
        if (at < limit && bytes[at] != '\r' && bytes[at] != '#') {
            atEnd = 0;
            lastDelivered = false;
            return 1;
        }
    }
    char c;
    for (;;) {
        // The end of input still returns 1, and the caller's next GetChar reports it; 0 means that
        // the header failed.
        if (!GetChar(c)) return 1;
        const auto u = static_cast<unsigned char>(c);
        if (IsSpace(u)) continue;
        if (c == '#') {
            bool lineEnded = false;
            while (GetChar(c)) {
                if (c == '\n') {
                    lineEnded = true;
                    break;
                }
            }
            if (!lineEnded && atEnd) PostReadError(*this, LoadResText(IDS_EOF_IN_COMMENT));
            continue;
        }
        PutBack(c);
        return 1;
    }
}

void QvReader::FormatLine(QvText& text) const {
    char line[64];
    const char* format = LoadResTextAlt(IDS_LINE);
    std::snprintf(line, sizeof line, format ? format : "", lineNumber);
    text.Assign(line);
}

// Adds up the sign-extended characters, each rotated left 9 bits further than the one before,
// modulo 32. "AB" gives 65 + (66 << 9) = 33857.
int32_t QvReader::HashName(const char* text) {
    uint32_t sum = 0;
    unsigned shift = 0;
    for (const char* p = text; p && *p; ++p) {
        const auto value = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(*p)));
        // A shift of 0 is taken apart because shifting a 32-bit value right by 32 is undefined.
        sum += shift == 0 ? value : (value << shift) | (value >> (32 - shift));
        shift = (shift + 9) % 32;
    }
    return static_cast<int32_t>(sum);
}

void QvReader::PushDefName(QvAtom name) {
    // Until RegisterDef fills in the node, every lookup of this name counts as being defined.
    defsInProgress.push_back(DefInProgress{name, nullptr});
}

void QvReader::PopDefName() {
    if (!defsInProgress.empty()) defsInProgress.pop_back();
}

int QvReader::IsBeingDefined(QvAtom name, const QvNode* found) const {
    for (const DefInProgress& def : defsInProgress)
        if (def.name == name && (!def.node || def.node == found)) return 1;
    return 0;
}

void QvReader::RegisterDef(QvAtom name, QvNode* node, QvDefTable* table) {
    table->Insert(name.Text()) = QvDefEntry{node, node->serial};
    node->SetName(name);
    // Only the innermost DEF in progress is filled in, and only once.
    if (!defsInProgress.empty() && defsInProgress.back().name == name && !defsInProgress.back().node)
        defsInProgress.back().node = node;
}

void QvReader::UnregisterDef(QvAtom name, QvNode* node, QvDefTable* table) {
    const QvDefEntry* entry = table->Find(name.Text());
    // The name goes only while it still stands for this very node, so a later DEF of the same name
    // survives.
    if (entry && entry->node == node && entry->serial == node->serial) table->Remove(name.Text());
}

// A node destroyed since its definition (a failed file's tree) is no longer found, even where
// another node now has its address.
QvNode* QvReader::FindDef(QvAtom name) const {
    // The innermost scope that holds the name decides: if its node is gone the result is null, and
    // the outer scopes are not tried.
    for (const QvDefScope* scope = defScope; scope; scope = scope->parent)
        if (const QvDefEntry* entry = scope->table.Find(name.Text()))
            return IsNamedNodeAlive(entry->node, entry->serial) ? entry->node : nullptr;
    return nullptr;
}

int QvReader::ReadProto() {
    return protoHooks ? protoHooks->ReadProto(*this) : 0;
}

int QvReader::ReadExternProto() {
    return protoHooks ? protoHooks->ReadExternProto(*this) : 0;
}

int QvReader::ReadRoute() {
    return protoHooks ? protoHooks->ReadRoute(*this) : 0;
}

int QvReader::ResolveRoutes() {
    // Without hooks this succeeds, while the statements above fail, so a file without routes still
    // ends well.
    return protoHooks ? protoHooks->ResolveRoutes(*this) : 1;
}

QvNode* QvReader::InstantiateProto(QvAtom typeName, int& scopeDepthOut) {
    // Set first so that without hooks the null reads as an unknown type, not as a failed instance,
    // which has a depth below 0.
    scopeDepthOut = 0;
    return protoHooks ? protoHooks->InstantiateProto(*this, typeName, scopeDepthOut) : nullptr;
}

int QvReader::ReadIsMapping(const char* typeName) {
    if (version < 2.0f || !protoHooks) return 0;
    return protoHooks->ReadIsMapping(*this, typeName);
}

void QvReader::EndIsMapping(int result) {
    // Only a result above 0 has a replay to end, so 0 and -1 may be passed in too.
    if (result > 0 && protoHooks) protoHooks->EndIsMapping(*this, result);
}

void QvReader::CloseProtoScopeAt(int depth) {
    if (protoHooks) protoHooks->CloseProtoScopeAt(*this, depth);
}

void QvReader::BeginReplay(const char* text) {
    // Saves the place in the outer text, or null for the stream; replays nest and end in reverse
    // order.
    replayStack.push_back(replayText);
    // A null here would mean no replay and let the stream be read, so an empty text stands in for
    // it.
    replayText = text ? text : "";
    ++replayNesting;
}

void QvReader::EndReplay() {
    if (replayStack.empty()) return;
    replayText = replayStack.back();
    replayStack.pop_back();
    --replayNesting;
}

int QvReader::EnterNode() {
    // A refused entry is not counted, so LeaveNode belongs only after a 1. With a limit of 200,
    // the 201st nested node fails.
    if (nodeDepth >= kMaxNodeDepth) {
        PostReadError(*this, LoadResText(IDS_NESTED_TOO_DEEP), kMaxNodeDepth);
        return 0;
    }
    ++nodeDepth;
    return 1;
}

int QvReader::ReadNodeValue(StatementResult& result, int quiet) {
    return ReadStatement(*this, result, quiet);
}
