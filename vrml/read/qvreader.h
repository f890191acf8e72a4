// The input context of one import: characters from a token put back, a replayed text or the
// file (plain or gzip-compressed, read through zlib in blocks), the header, white space and
// comments with line counting, the lexical items, and the state that node classes leave for the
// import driver. One reader serves the main file and every inline file of an import.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include <zlib.h>

#include "dqueue.h"
#include "qvatom.h"
#include "qvhashtable.h"
#include "qvtext.h"

class Interface;
class ImportSceneInterface;
class QvNode;
class QvNodeFactory;
class QvProtoHooks;
struct StatementResult;

// One queued inline or texture file reference; owned by the reader's queue.
struct QueuedFileRecord {
    QvNode* firstNode = nullptr;   // inlineQueue: the VRML 1.0 WWWInline; textureQueue: ImageTexture
    QvNode* secondNode = nullptr;  // inlineQueue: the VRML 2.0 Inline; textureQueue: Texture2
    char* name = nullptr;          // heap text owned by the record
    int done = 0;
    int depth = 0;  // inlineQueue: the nesting of the Inline node, counted across inline files
};

// A node a DEF name stands for, with the node's serial: the node may have been destroyed since.
struct QvDefEntry {
    QvNode* node;
    uint64_t serial;
};

using QvDefTable = QvHashTable<const char*, QvDefEntry, QvTextKeys>;

// A scope of DEF names: the names defined in it, and the enclosing scope whose names it also
// sees. PROTO instances open one each; the file level is the reader's.
struct QvDefScope {
    QvDefTable table;
    QvDefScope* parent = nullptr;
};

// Node-kind bits the node classes leave in nodeFlags.
enum QvReaderNodeFlags {
    READ_POINTS_OR_LINES = 1,
    READ_DIRECTIONAL_LIGHT = 2,
    READ_VIEWPOINT = 4,
    READ_VISIBILITY_LIMIT = 8,
};

class QvReader {
public:
    // Nesting of node statements beyond this depth is a read error.
    static constexpr int kMaxNodeDepth = 200;
    // Longer lists and texts are read errors, not allocations that may fail.
    static constexpr int kMaxListValues = 1 << 24;
    static constexpr int kMaxTextLength = 1 << 24;
    // A number of this many characters or more is refused.
    static constexpr int kNumberText = 256;

    QvReader(ImportSceneInterface* importInterface, Interface* mainInterface);
    ~QvReader();
    QvReader(const QvReader&) = delete;
    QvReader& operator=(const QvReader&) = delete;

    // The opened stream of the next file (not owned), or a text in memory (not copied; it must
    // outlive the reading).
    void SetInput(gzFile stream);
    void SetInput(const char* data, size_t size);

    void SetNodeFactory(QvNodeFactory* factory) { nodeFactory = factory; }
    QvNodeFactory& NodeFactory() const;
    void SetProtoHooks(QvProtoHooks* hooks) { protoHooks = hooks; }
    QvProtoHooks* ProtoHooks() const { return protoHooks; }

    // Characters.
    int GetChar(char& c);  // inline below: the hot path of every import
    void PutBack(char c);  // inline below for a byte of the block that ends no line
    // The token is read again before anything else, without copying what was put back before.
    void PutBackToken(const char* text);
    void DropPutBack() { rereadStack.clear(); }
    int ReadByte();
    void UnreadByte(int value);
    int AtEnd() const { return atEnd; }
    int IsReplaying() const { return replayText != nullptr; }

    // Header and layout.
    int ReadHeader();
    float GetVersion();
    int SkipWhitespace();   // inline below: the next byte of the block is most often no space
    int ReadChar(char& c);  // inline below
    void FormatLine(QvText& text) const;

    // What a character read at the end of the input holds.
    static constexpr char kEndOfInput = static_cast<char>(0xFF);

    static int32_t HashName(const char* text);

    // Lexical items.
    int ReadName(QvAtom& atom, int identifierOnly);
    int ReadString(QvText& text);
    int ReadWord(QvText& text);
    int ReadShort(int16_t& value);
    int ReadLong(int32_t& value);
    int ReadULong(uint32_t& value);
    int ReadFloat(float& value);
    int ReadDouble(double& value);
    int ReadNodeValue(StatementResult& result, int quiet);
    int ReadRoutePart(char* buffer, int size);
    int SkipItem();
    int SkipUntil(char close);
    int SkipQuoted();
    // Whether a backslash in a string takes this character after it: a quote always, a second
    // backslash only in VRML 2.0 (VRML 1.0 escapes the quote alone).
    bool Escapes(char after) const { return after == '"' || (after == '\\' && version >= 2.0f); }
    char* CaptureBracketed(char open, char close);
    char* CaptureUntil(char close);

    // Definitions.
    void PushDefName(QvAtom name);
    void PopDefName();
    // 1 when the node found for the name is one whose body is being read (a USE of it would make
    // a cycle), or the name's node is not made yet.
    int IsBeingDefined(QvAtom name, const QvNode* found) const;
    void RegisterDef(QvAtom name, QvNode* node, QvDefTable* table);
    void UnregisterDef(QvAtom name, QvNode* node, QvDefTable* table);
    // Searches the current scope, then the scopes around it.
    QvNode* FindDef(QvAtom name) const;
    QvDefTable* DefTable() const { return &defScope->table; }

    // Statements of the PROTO machinery; without hooks they fail (PROTO, EXTERNPROTO, ROUTE)
    // or find nothing (instances, IS). A scope depth below 0 from InstantiateProto means the
    // instance failed with its read error posted.
    int ReadProto();
    int ReadExternProto();
    int ReadRoute();
    // After each file: binds its routes; 1 when every one found both nodes.
    int ResolveRoutes();
    QvNode* InstantiateProto(QvAtom typeName, int& scopeDepthOut);
    int ReadIsMapping(const char* typeName);
    void EndIsMapping(int result);
    void CloseProtoScopeAt(int depth);

    // Replays: the text is read in place of the stream until its end, which reads as the end
    // of input until EndReplay. The text must outlive the replay.
    void BeginReplay(const char* text);
    void EndReplay();

    // Nesting of node statements, guarded by kMaxNodeDepth.
    int EnterNode();
    void LeaveNode() { --nodeDepth; }
    int NodeDepth() const { return nodeDepth; }

    // Driver-facing queues and values.
    CyDQueue inlineQueue;
    std::unordered_set<std::string> takenFiles;  // the FileKey of every file the driver took
    CyDQueue textureQueue;
    CyDQueue pendingRoutes;
    const char* currentInlineName = nullptr;
    const char* currentFileName = nullptr;
    int fileDepth = 0;  // the nesting at which the file being read is inlined
    int nodeFlags = 0;
    int frameCount = 0;
    float frameRate = 30.0f;
    double avatarHalfSize = 0.25;
    double visibilityLimit = 0.0;
    int navigationTaken = 0;
    int headlight = 1;

    // Input state.
    int lastByte = 0;
    int lineNumber = 1;
    int atEnd = 0;
    float version = 0.0f;
    int headerRead = 0;
    int inputFailed = 0;  // the stream could not be read to its end: the file fails

    // DEF scopes and replays, for the PROTO machinery. Lines are counted where the stream
    // delivers a line end (and uncounted when it is put back), never in put-back or replayed text.
    QvDefScope fileScope;
    QvDefScope* defScope = &fileScope;
    const char* replayText = nullptr;
    int replayNesting = 0;

    ImportSceneInterface* importInterface;
    Interface* mainInterface;
    char decimalPoint = '.';
    int listLimit = kMaxListValues;
    int textLimit = kMaxTextLength;

private:
    enum class Source { Reread, Replay, Stream };
    int GetCharFromSources(char& c);
    int SkipSpaces();
    void PutBackFromSources();
    int Refill();
    // A number's characters: in the current block, or gathered when they cross its end or come
    // from another source.
    struct NumberText {
        const char* first;
        const char* last;
        char gathered[kNumberText];
    };
    int ReadNumberText(NumberText& number, bool allowSign, bool real);
    // A plain number wholly inside the current block, converted as it is scanned; 0 leaves the
    // input untouched for the general way (exponents, octal and hexadecimal, long digit runs,
    // the block's end, other sources).
    int ReadLongInPlace(int32_t& value);
    int ReadDoubleInPlace(double& value);
    // The current block's next byte past a sign, when nothing is put back or replayed before it.
    const unsigned char* SignedInPlace(bool& negative) const;
    void TakeInPlace(const unsigned char* next);
    void StoreCharacter(QvText& text, char* piece, int& length, char c);
    void FlushPiece(QvText& text, char* piece, int& length);
    // The last piece; 0 after posting the read error of a text too long or holding a NUL.
    int EndText(QvText& text, char* piece, int& length);
    bool IsSpace(unsigned char c) const;

    static constexpr size_t kBlock = 65536;
    static constexpr size_t kKeep = 16;  // bytes kept before a refilled block, for put-back

    gzFile stream = nullptr;
    const unsigned char* memoryData = nullptr;
    size_t memorySize = 0;
    std::vector<unsigned char> block;
    const unsigned char* bytes = nullptr;  // the bytes read so far from the current block
    size_t position = 0;
    size_t limit = 0;
    bool streamEnded = false;

    std::string rereadStack;  // characters put back, the next one last
    char lastReread = 0;
    Source lastSource = Source::Stream;
    int textFault = 0;           // the error id of the text being read, or 0
    bool lastDelivered = false;  // a character was delivered and not yet put back

    struct DefInProgress {
        QvAtom name;
        const QvNode* node;  // null until registered
    };
    std::vector<DefInProgress> defsInProgress;
    std::vector<const char*> replayStack;
    int nodeDepth = 0;
    QvNodeFactory* nodeFactory = nullptr;
    QvProtoHooks* protoHooks = nullptr;
};

// A byte of the current block that needs no conversion is delivered without a call.
inline int QvReader::GetChar(char& c) {
    if (rereadStack.empty() && !replayText && headerRead && position < limit && bytes[position] != '\r') {
        atEnd = 0;
        lastByte = bytes[position++];
        c = static_cast<char>(lastByte);
        if (c == '\n') ++lineNumber;
        lastSource = Source::Stream;
        lastDelivered = true;
        return 1;
    }
    return GetCharFromSources(c);
}

inline int QvReader::SkipWhitespace() {
    if (rereadStack.empty() && !replayText && headerRead && position < limit) {
        const unsigned char b = bytes[position];
        if (b > ' ' && b != '#' && (b != ',' || version < 2.0f)) {
            atEnd = 0;
            lastDelivered = false;
            return 1;
        }
    }
    return SkipSpaces();
}

inline int QvReader::ReadChar(char& c) {
    if (!SkipWhitespace()) {
        c = kEndOfInput;
        return 0;
    }
    return GetChar(c);
}

inline void QvReader::PutBack(char) {
    if (lastDelivered && lastSource == Source::Stream && position > 0 && bytes[position - 1] != '\n' &&
        bytes[position - 1] != '\r') {
        lastDelivered = false;
        --position;
        return;
    }
    PutBackFromSources();
}
