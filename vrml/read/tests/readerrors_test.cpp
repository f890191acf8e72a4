/*
 * Checks how read errors reach the log: a report makes two entries, the message and then the place
 * in the file. BeginImportMessages starts an import, whose first report asks for a dialog while
 * later ones are only logged. The message formats come from LoadResText, which needs the module
 * handle. The last test leaves the fixture aside and checks the file output of a log of its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "readerfixture.h"

namespace {

using ReadErrorsTest = ReaderFixture;

TEST_F(ReadErrorsTest, FirstReportOfAnImportIsADialogLaterOnesOnlyLogged)
{
    QvReader& r = Open(kV1 + "\n\n\n\n\n");
    r.GetVersion();
    // Set by hand, so the line reported is the reader's current count and not one worked out from
    // the text.
    r.lineNumber = 7;
    PostReadError(r, LoadResText(IDS_UNKNOWN_FIELD), "bogus");
    PostReadError(r, LoadResText(IDS_UNKNOWN_CLASS), "Thing");
    ASSERT_EQ(log.Entries().size(), 4u);
    const LogSysEntry& first = log.Entries()[0];
    EXPECT_EQ(first.type, DWORD{SYSLOG_WARN});
    EXPECT_EQ(first.dialogue, TRUE);
    EXPECT_EQ(first.title, "VRML Importer");
    EXPECT_EQ(first.text, "VRML read error: Unknown field \"bogus\"");
    EXPECT_EQ(log.Entries()[1].type, DWORD{SYSLOG_INFO});
    EXPECT_EQ(log.Entries()[1].dialogue, FALSE);
    EXPECT_EQ(log.Entries()[1].text, "   File: main.wrl   Line   7");
    EXPECT_EQ(log.Entries()[2].type, DWORD{SYSLOG_INFO});
    EXPECT_EQ(log.Entries()[2].dialogue, FALSE);
    EXPECT_EQ(log.DialogCount(), 1);

    // Starting an import again makes the next report a first one, hence the second dialog.
    BeginImportMessages(&log);
    PostReadError(r, LoadResText(IDS_BAD_HEADER));
    EXPECT_EQ(log.DialogCount(), 2);
}

TEST_F(ReadErrorsTest, VrmlErrorNamesOnlyTheFile)
{
    // The node is printed in hex without a prefix. With no reader there is no line to give, so the
    // second entry ends after the file name.
    PostVrmlError("context", LoadResText(IDS_NOT_IN_DICTIONARY), "Name", 0x1234u);
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].text, "VRML error: Name \"Name\" (node 1234) is not in dictionary");
    EXPECT_EQ(log.Entries()[0].dialogue, TRUE);
    EXPECT_EQ(log.Entries()[1].text, "   File: main.wrl");
    EXPECT_EQ(log.Entries()[1].type, DWORD{SYSLOG_WARN});
    EXPECT_EQ(log.Entries()[1].dialogue, FALSE);
    EXPECT_EQ(FirstMessagePending(), 0);
}

TEST_F(ReadErrorsTest, OverlongMessageIsCutToTheBuffer)
{
    QvReader& r = Open(kV1);
    const std::string name(5000, 'n');
    PostReadError(r, LoadResText(IDS_UNKNOWN_FIELD), name.c_str());
    ASSERT_EQ(log.Entries().size(), 2u);
    // 1999 characters and the terminating zero make 2000.
    EXPECT_EQ(log.Entries()[0].text.size(), 1999u);
}

TEST_F(ReadErrorsTest, NothingIsPostedWithoutTheModuleHandle)
{
    SetModuleInstance(nullptr);
    EXPECT_EQ(LoadResText(IDS_LINE), nullptr);
    QvReader& r = Open(kV1);
    PostReadError(r, "%s", "x");
    PostVrmlError("c", "%s", "x");
    EXPECT_TRUE(log.Entries().empty());
    // A report that could not be posted does not use up the dialog of the import.
    EXPECT_EQ(FirstMessagePending(), 1);
    SetModuleInstance(GetModuleHandle(nullptr));
}

TEST_F(ReadErrorsTest, LoadersKeepSeparateBuffers)
{
    const char* a = LoadResText(IDS_VRML_IMPORTER);
    const char* b = LoadResTextAlt(IDS_LINE);
    // This overwrites the buffer a points into, so a now reads as the header error while b keeps
    // its text. Two texts needed at once must come from different loaders.
    LoadResText(IDS_BAD_HEADER);
    EXPECT_STREQ(b, "   Line %3d");
    EXPECT_STREQ(a, "File does not have a valid header string");
    EXPECT_EQ(LoadResText(9999), nullptr);
}

TEST(LogSysTest, EntriesGoToTheLogFileRaw)
{
    standin::SystemLog log;
    const std::string path = testing::TempDir() + "logsys_test.log";
    std::remove(path.c_str());
    ASSERT_TRUE(log.SetLogFile(path.c_str()));
    log.LogEntry(SYSLOG_ERROR, TRUE, "Title", "value %d\n", 5);
    // A type without a name is written in hex. The text gets a line feed at its end only if it has
    // none, and the one inside it stays.
    log.LogEntry(0x40, FALSE, "T", "%s", "two\nlines");
    // The log is still alive here, so its entries must reach the file without waiting for its
    // destructor.
    FILE* file = std::fopen(path.c_str(), "r");
    ASSERT_NE(file, nullptr);
    char buffer[256] = {};
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    EXPECT_EQ(std::string(buffer, n), "error Title: value 5\n0x40 T: two\nlines\n");
    EXPECT_EQ(log.Entries()[1].type, DWORD{0x40});
    EXPECT_EQ(log.DialogCount(), 1);
    std::remove(path.c_str());
    EXPECT_EQ(GetSystemLog(), GetSystemLog());
}

}  // namespace
