/*
 * Runs EnumFontFamilies with a callback that copies what it is given into a Recorder, then checks
 * the copies by face or by style. The Recorder travels through the LPARAM and also decides when
 * the callback answers 0 to stop the enumeration. One test first writes a small bitmap font to the
 * temporary directory and registers it, so that a family without outlines is among those reported.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>
#include <unistd.h>

#include "windows.h"

namespace {

struct Reported {
    std::string face, fullName, style;
    DWORD type;
    LONG weight, height;
    DWORD flags;
};

struct Recorder {
    std::vector<Reported> reports;
    // Record answers 0 once this many reports are in. The default of 2^30 is far beyond a real
    // font list, so the enumeration then runs to its end.
    int answerAfter = 1 << 30;
};

int CALLBACK Record(const LOGFONTA* logFont, const TEXTMETRICA* metrics, DWORD type, LPARAM lParam)
{
    auto* recorder = reinterpret_cast<Recorder*>(lParam);
    // The declared parameter types are only the leading parts of larger structures: ENUMLOGFONTA
    // adds the full name and style after the LOGFONTA, and NEWTEXTMETRICA adds ntmFlags after the
    // common metrics. Both casts rely on the enumerator passing the larger ones.
    const auto* style = reinterpret_cast<const ENUMLOGFONTA*>(logFont);
    const auto* full = reinterpret_cast<const NEWTEXTMETRICA*>(metrics);
    // The names are copied into strings, so a report stays valid after the callback returns.
    recorder->reports.push_back(Reported{logFont->lfFaceName,
                                         reinterpret_cast<const char*>(style->elfFullName),
                                         reinterpret_cast<const char*>(style->elfStyle), type,
                                         logFont->lfWeight, metrics->tmHeight, full->ntmFlags});
    // The report just added counts: with answerAfter at 1 the first call compares 1 < 1 and
    // answers 0.
    return static_cast<int>(recorder->reports.size()) < recorder->answerAfter;
}

// Any device context will do for enumeration.
HDC const screen = reinterpret_cast<HDC>(1);

// A one-character bitmap font, which fontconfig lists without outlines.
std::string WriteRasterFont()
{
    // The process id in the name keeps test processes running at the same time from writing to one
    // file.
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("enumeration-raster-" + std::to_string(getpid()) + ".bdf");
    std::ofstream out(path);
    out << "STARTFONT 2.1\nFONT -misc-testraster-medium-r-normal--8-80-75-75-c-80-iso10646-1\nSIZE "
           "8 75 75\n"
           "FONTBOUNDINGBOX 8 8 0 -1\nSTARTPROPERTIES 5\nFAMILY_NAME \"Test Raster\"\nWEIGHT_NAME "
           "\"Medium\"\n"
           "SLANT \"R\"\nFONT_ASCENT 7\nFONT_DESCENT 1\nENDPROPERTIES\nCHARS 1\nSTARTCHAR "
           "A\nENCODING 65\n"
           "SWIDTH 1000 0\nDWIDTH 8 0\nBBX 8 8 0 "
           "-1\nBITMAP\n18\n24\n42\n42\n7E\n42\n42\n00\nENDCHAR\nENDFONT\n";
    return path.string();
}

}  // namespace

TEST(EnumFontFamilies, OneReportPerFamilyTheTrueTypeBitForOutlines)
{
    std::string raster = WriteRasterFont();
    EXPECT_EQ(AddFontResource(raster.c_str()), 1);
    Recorder families;
    EXPECT_EQ(EnumFontFamilies(screen, nullptr, Record, reinterpret_cast<LPARAM>(&families)), 1);
    std::map<std::string, Reported> byFace;
    // emplace does not replace an existing entry, so its second member turns false when a family
    // is reported twice.
    for (const Reported& r : families.reports)
        EXPECT_TRUE(byFace.emplace(r.face, r).second) << r.face << " reported twice";
    ASSERT_TRUE(byFace.count("DejaVu Sans"));
    EXPECT_EQ(byFace["DejaVu Sans"].type, static_cast<DWORD>(TRUETYPE_FONTTYPE));
    EXPECT_EQ(byFace["DejaVu Sans"].style, "Book") << "the family's plain style stands for it";
    EXPECT_EQ(byFace["DejaVu Sans"].height, 1000);
    ASSERT_TRUE(byFace.count("Test Raster"));
    EXPECT_EQ(byFace["Test Raster"].type, static_cast<DWORD>(RASTER_FONTTYPE));
    std::remove(raster.c_str());
}

TEST(EnumFontFamilies, TheStylesOfANamedFamily)
{
    Recorder styles;
    // The name is given in lower case on purpose: the family has to be found whatever the case of
    // its letters.
    EnumFontFamilies(screen, "dejavu sans", Record, reinterpret_cast<LPARAM>(&styles));
    std::map<std::string, Reported> byStyle;
    for (const Reported& r : styles.reports)
        byStyle[r.style] = r;
    ASSERT_EQ(byStyle.size(), 4u);
    EXPECT_EQ(byStyle["Bold"].fullName, "DejaVu Sans Bold");
    EXPECT_EQ(byStyle["Bold"].weight, FW_BOLD);
    // ntmFlags combines style bits: 0x20 for bold, 0x01 for italic and 0x40 for regular, so bold
    // oblique is 0x20 + 0x01 = 0x21.
    EXPECT_EQ(byStyle["Bold"].flags, 0x20u);
    EXPECT_EQ(byStyle["Bold Oblique"].flags, 0x21u);
    EXPECT_EQ(byStyle["Book"].flags, 0x40u);
    EXPECT_EQ(byStyle["Oblique"].face, "DejaVu Sans");
}

TEST(EnumFontFamilies, AnswersAndRefusals)
{
    Recorder first;
    first.answerAfter = 1;
    EXPECT_EQ(EnumFontFamilies(screen, "DejaVu Serif", Record, reinterpret_cast<LPARAM>(&first)),
              0);
    EXPECT_EQ(first.reports.size(), 1u) << "a 0 answer stops";
    Recorder none;
    // An unknown family is an empty enumeration and not a failure: the result stays 1 and the
    // callback is not called. A null device context, below, does fail with 0.
    EXPECT_EQ(EnumFontFamilies(screen, "No Such Family", Record, reinterpret_cast<LPARAM>(&none)),
              1);
    EXPECT_TRUE(none.reports.empty());
    EXPECT_EQ(EnumFontFamilies(nullptr, nullptr, Record, reinterpret_cast<LPARAM>(&none)), 0);
    EXPECT_EQ(AddFontResource("/no/such/font.ttf"), 0);
}
