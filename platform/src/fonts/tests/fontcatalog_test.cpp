/*
 * Checks the font catalogue from both ends: requests by face, weight and slant go through
 * matchFont, and the complete listing comes from installedFonts. The expectations name DejaVu
 * families and styles outright, so the tests need those fonts installed. Matching a face that is
 * not installed, such as Arial, has to end at one of them.
 */
#include "fonts/fontcatalog.h"

#include <gtest/gtest.h>

#include <set>

#include "text_copy.h"

using headless::fonts::FontFile;
using headless::fonts::installedFonts;
using headless::fonts::matchFont;

TEST(FontCatalog, WindowsFacesMapToInstalledFaces)
{
    struct Case {
        const char* face;
        int weight;
        bool italic;
        const char* family;
        bool monospace;
    };
    const Case cases[] = {
        {"Times New Roman", 400, false, "DejaVu Serif", false},
        {"Arial", 400, false, "DejaVu Sans", false},
        {"Courier New", 700, true, "DejaVu Sans Mono", true},
        {"DejaVu Sans", 0, false, "DejaVu Sans", false},
    };
    for (const Case& c : cases) {
        auto font = matchFont(c.face, c.weight, c.italic);
        ASSERT_TRUE(font) << c.face;
        EXPECT_EQ(font->family, c.family) << c.face;
        // Weights are compared only as bold or not, with 600 as the border, so the weight of 0 in
        // the last row accepts a face of any weight below 600.
        EXPECT_EQ(font->weight >= 600, c.weight >= 600) << c.face;
        EXPECT_EQ(font->italic, c.italic) << c.face;
        EXPECT_EQ(font->monospace, c.monospace) << c.face;
        EXPECT_TRUE(font->outline) << c.face;
    }
}

TEST(FontCatalog, ListsEveryStyleOfAFamilyTogether)
{
    std::vector<FontFile> fonts = installedFonts();
    std::set<std::string> sansStyles;
    std::set<std::string> seenFamilies;
    std::string previous;
    for (const FontFile& font : fonts) {
        if (font.family != previous) {
            // insert refuses a family the set already holds, so a listing in the order A, B, A
            // fails when A begins its second run.
            EXPECT_TRUE(seenFamilies.insert(font.family).second) << font.family << " listed apart";
            previous = font.family;
        }
        if (font.family == "DejaVu Sans")
            sansStyles.insert(font.style);
    }
    EXPECT_EQ(sansStyles, (std::set<std::string>{"Book", "Bold", "Oblique", "Bold Oblique"}));
}

TEST(FontCatalog, AFullNameNamesItsStyle)
{
    for (const char* name :
         {"DejaVu Sans Bold", "dejavu serif italic", "DejaVu Sans Mono Bold Oblique"}) {
        // Weight 0 and no italic leave the style to the name: "dejavu serif italic" must find the
        // italic face although italic is passed as false.
        auto font = matchFont(name, 0, false);
        ASSERT_TRUE(font) << name;
        EXPECT_TRUE(headless::equalsNoCase(font->fullName, name))
            << name << " gave " << font->fullName;
    }
}
