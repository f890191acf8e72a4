/*
 * Checks how a scene's references to other files are cut up, resolved against the file that names
 * them and queued for later reading. The plain test covers the string functions alone. The fixture
 * tests make a small folder on disk, read scene text from memory as though it came from Main.wrl,
 * and then look at the reader's inline and texture queues. The file name must be set on the reader
 * after it is opened and before it reads, because references are resolved while nodes are read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "builtinfixture.h"
#include "headless.h"
#include "qv2nodes.h"
#include "qvfilenames.h"
#include "qvnodes1.h"

namespace {

namespace fs = std::filesystem;

// ResolveRelativeName returns a new[] array that the caller owns. It is copied into a string
// before delete[], so the checks can compare by value without leaking.
std::string Resolve(const char* name, const char* base)
{
    char* text = ResolveRelativeName(name, base);
    std::string result = text;
    delete[] text;
    return result;
}

TEST(FileNamesTest, LastComponentsAndRelativeNames)
{
    char part[256];
    FileNamePart("C:\\scenes/sub\\Part.wrl", part);
    EXPECT_STREQ(part, "Part.wrl");
    FileNamePart("plain.wrl", part);
    EXPECT_STREQ(part, "plain.wrl");
    // A name of 600 characters is cut to fit the 256-byte buffer: 255 characters and the
    // terminator.
    FileNamePart(std::string(600, 'a').c_str(), part);
    EXPECT_EQ(std::string(part).size(), 255u);

    // The base is cut after its last separator of either kind and the name is appended with its
    // own slashes unchanged.
    EXPECT_EQ(Resolve("tex/wood.gif", "C:\\scenes\\main.wrl"), "C:\\scenes\\tex/wood.gif");
    EXPECT_EQ(Resolve("wood.gif", "/data/a/in.wrl"), "/data/a/wood.gif");
    // A drive letter, a URL scheme or a leading slash of either kind marks a name as absolute, and
    // the base is ignored.
    EXPECT_EQ(Resolve("D:\\x.gif", "/data/a/in.wrl"), "D:\\x.gif");
    EXPECT_EQ(Resolve("http://host/x.wrl", "/data/a/in.wrl"), "http://host/x.wrl");
    EXPECT_EQ(Resolve("/abs/x.wrl", "/data/a/in.wrl"), "/abs/x.wrl");
    EXPECT_EQ(Resolve("\\abs\\x.wrl", "C:\\a\\in.wrl"), "\\abs\\x.wrl");
    // A base without a folder, or a null base, adds nothing to the name.
    EXPECT_EQ(Resolve("x.wrl", "in.wrl"), "x.wrl");
    EXPECT_EQ(Resolve("x.wrl", nullptr), "x.wrl");
}

// Real files in a folder of their own, named with other case and separators in the scenes.
class FileQueueTest : public BuiltInFixture {
protected:
    void SetUp() override
    {
        BuiltInFixture::SetUp();
        // The process id in the folder name keeps test runs going on at the same time out of each
        // other's files.
        folder = fs::temp_directory_path() / ("vrml_nodes_" + std::to_string(::getpid()));
        fs::create_directories(folder / "Sub");
        for (const char* name : {"Main.wrl", "Sub/Part.wrl", "Sub/main.wrl", "Sub/Wood.gif"})
            std::ofstream(folder / name) << "#VRML V1.0 ascii\n";
        mainName = (folder / "Main.wrl").string();
    }

    void TearDown() override
    {
        BuiltInFixture::TearDown();
        fs::remove_all(folder);
    }

    // The reader is given a raw pointer into mainName. That is a fixture member, so it outlives
    // the read and later reads on the same reader.
    int ReadMain(const std::string& content)
    {
        OpenBuiltIn(content);
        reader->currentFileName = mainName.c_str();
        return ReadVrmlFile(*reader, root);
    }

    // Gives the local path of the queued record at index i, or an empty string where the queue has
    // no such item, so absence can be compared like a value.
    std::string Queued(CyDQueue& queue, int i)
    {
        auto* record = static_cast<QueuedFileRecord*>(queue.ItemAt(i));
        return record ? headless::MapPath(record->name) : "";
    }

    fs::path folder;
    std::string mainName;
};

TEST_F(FileQueueTest, NamesAreResolvedRelativeToTheFileThatNamesThem)
{
    ASSERT_EQ(ReadMain(kV1 + "Separator { WWWInline { name \"SUB\\part.WRL\" } "
                             "Texture2 { filename \"sub\\wood.GIF\" } }"),
              1)
        << FirstError();
    ASSERT_EQ(reader->inlineQueue.count, 1);
    EXPECT_EQ(Queued(reader->inlineQueue, 0), (folder / "Sub/Part.wrl").string());
    ASSERT_EQ(reader->textureQueue.count, 1);
    EXPECT_EQ(Queued(reader->textureQueue, 0), (folder / "Sub/Wood.gif").string());
    auto* record = static_cast<QueuedFileRecord*>(reader->inlineQueue.front->item);
    // A VRML 1.0 inline sits in firstNode and leaves secondNode null; a VRML 2.0 inline is found
    // in secondNode.
    EXPECT_EQ(record->firstNode->NodeClass(), &QvWWWInline::nodeClass);
    EXPECT_EQ(record->secondNode, nullptr);

    // Inside the inline file, its own folder is the base.
    const std::string inlineName = (folder / "Sub/Part.wrl").string();
    // The main file name stays set while an inline is read; the inline name takes over as the
    // base.
    reader->currentInlineName = inlineName.c_str();
    QvNode* next = nullptr;
    ASSERT_EQ(ReadNext(kV2 + "Inline { url [ \"main.wrl\" \"other.wrl\" ] } "
                             "Shape { appearance Appearance { texture ImageTexture { url [ \"wood.gif\" \"x.gif\" ] } } }",
                       next, inlineName.c_str()),
              1)
        << FirstError();
    // The reader keeps its queues between reads, so the counts go from 1 to 2. A url list adds one
    // record, here for its first entry.
    ASSERT_EQ(reader->inlineQueue.count, 2);
    EXPECT_EQ(Queued(reader->inlineQueue, 1), (folder / "Sub/main.wrl").string());
    ASSERT_EQ(reader->textureQueue.count, 2);
    EXPECT_EQ(Queued(reader->textureQueue, 1), (folder / "Sub/Wood.gif").string());
    DestroyUnowned(next);
}

TEST_F(FileQueueTest, TheFileBeingReadAndFilesAlreadyTakenAreNotQueuedAgain)
{
    // The file being read, however it is spelled; a file of the same name elsewhere is another file.
    ASSERT_EQ(ReadMain(kV1 + "Separator { WWWInline { name \"MAIN.wrl\" } WWWInline { name \"./main.WRL\" } "
                             "WWWInline { name \"Sub/../Main.wrl\" } WWWInline { name \"Sub/main.wrl\" } "
                             "WWWInline { name \"\" } }"),
              1)
        << FirstError();
    // Of the five inlines, three spell the main file in different ways and one is empty, which
    // leaves Sub/main.wrl.
    ASSERT_EQ(reader->inlineQueue.count, 1);
    EXPECT_EQ(Queued(reader->inlineQueue, 0), (folder / "Sub/main.wrl").string());

    // Two nodes naming one file both queue it; a file the driver has taken is not queued.
    const std::string taken = (folder / "Sub/Part.wrl").string();
    OpenBuiltIn(kV2 + "Inline { url \"sub/PART.wrl\" } Inline { url \"Sub/Other.wrl\" } Inline { url \"Sub/Other.wrl\" }");
    reader->currentFileName = mainName.c_str();
    // The set holds FileKey results, not raw paths, which is why the scene's sub/PART.wrl still
    // matches the taken Sub/Part.wrl.
    reader->takenFiles.insert(FileKey(taken.c_str()));
    ASSERT_EQ(ReadVrmlFile(*reader, root), 1) << FirstError();
    EXPECT_EQ(reader->inlineQueue.count, 2);
    EXPECT_EQ(Queued(reader->textureQueue, 0), "");
}

// An inline file that only names a node of the main file gets a root of its own: the inline
// node that holds it can never free the main file's node.
TEST_F(FileQueueTest, AnInlineRootIsNeverANodeOfAnotherFile)
{
    for (const std::string& header : {kV1, kV2}) {
        ASSERT_EQ(ReadMain(header == kV1 ? kV1 + "Separator { DEF X Cube {} WWWInline { name \"Sub/Part.wrl\" } }"
                                         : kV2 + "DEF X Box {} Inline { url \"Sub/Part.wrl\" }"),
                  1)
            << FirstError();
        // The test's own reference keeps the tree until the Release below, which then destroys it
        // together with the attached inline root.
        root->AddRef();
        QvNode* x = reader->FindDef(QvAtom::Intern("X"));
        ASSERT_NE(x, nullptr);
        QvNode* inlineRoot = nullptr;
        ASSERT_EQ(ReadNext(header + "USE X", inlineRoot), 1);
        ASSERT_NE(inlineRoot, x);
        auto* record = static_cast<QueuedFileRecord*>(reader->inlineQueue.front->item);
        // A VRML 2.0 record has no QvWWWInline in firstNode, so the cast gives null and the node
        // is taken from secondNode.
        if (auto* v1 = dynamic_cast<QvWWWInline*>(record->firstNode))
            v1->AttachInlineRoot(inlineRoot, 0);
        else
            static_cast<Qv2Inline*>(record->secondNode)->AttachInlineRoot(inlineRoot, 0);
        root->Release();
        // The tree is gone, so the pointer is cleared before the fixture or the next pass can use
        // it.
        root = nullptr;
        EXPECT_EQ(QvCube::nodeClass.liveCount + Qv2Box::nodeClass.liveCount, 0) << header;
    }
}

}  // namespace
