/*
 * Answers font queries from one fontconfig configuration that is loaded on first use and kept for
 * the process. Patterns from fontconfig are turned into FontFile records, which own copies of
 * their strings, so the patterns can be destroyed at once. A match tries full names over the
 * sorted list first and then leaves the choice to fontconfig. Added files go into the same
 * configuration, so later lists and matches can find them.
 */
#include "fonts/fontcatalog.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "text_copy.h"

namespace headless::fonts {

namespace {

// Held around each use of the configuration. It is not recursive, so a function that holds it must
// not call installedFonts().
std::mutex catalogMutex;

// The process's configuration, with the fonts added to it, ended with the process so that
// fontconfig's own caches go too.
struct Configuration {
    FcConfig* config = FcInitLoadConfigAndFonts();
    ~Configuration()
    {
        FcConfigDestroy(config);
        FcFini();
    }
};

FcConfig* config()
{
    static Configuration current;
    return current.config;
}

// Walks the values by index until fontconfig reports no more, keeping the latest. With the
// families "Foo" and "Foo Light" the result is "Foo Light"; without any value it is empty.
std::string lastString(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    std::string last;
    for (int i = 0; FcPatternGetString(pattern, object, i, &value) == FcResultMatch; ++i)
        last = reinterpret_cast<const char*>(value);
    return last;
}

// A failed lookup leaves the value alone, so the fallback survives.
int intValue(FcPattern* pattern, const char* object, int fallback)
{
    int value = fallback;
    FcPatternGetInteger(pattern, object, 0, &value);
    return value;
}

FontFile describe(FcPattern* pattern)
{
    FontFile font;
    font.path = lastString(pattern, FC_FILE);
    font.index = intValue(pattern, FC_INDEX, 0);
    font.family = lastString(pattern, FC_FAMILY);
    font.style = lastString(pattern, FC_STYLE);
    font.fullName = lastString(pattern, FC_FULLNAME);
    if (font.fullName.empty())
        font.fullName = font.style.empty() ? font.family : font.family + " " + font.style;
    // fontconfig has its own weight scale, so the value is converted: its regular 80 becomes 400
    // and its bold 200 becomes 700.
    double weight = FC_WEIGHT_REGULAR;
    FcPatternGetDouble(pattern, FC_WEIGHT, 0, &weight);
    font.weight = static_cast<int>(std::lround(FcWeightToOpenTypeDouble(weight)));
    // Oblique faces count as italic too.
    font.italic = intValue(pattern, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
    FcBool outline = FcTrue;
    FcPatternGetBool(pattern, FC_OUTLINE, 0, &outline);
    font.outline = outline == FcTrue;
    font.monospace = intValue(pattern, FC_SPACING, FC_PROPORTIONAL) >= FC_MONO;
    return font;
}

}  // namespace

std::optional<FontFile> matchFont(const std::string& face, int weight, bool italic)
{
    // This runs before the lock is taken because installedFonts() takes it as well. A full name
    // wins whatever weight and slant were asked for: "Foo Bold" with weight 400 still gives the
    // bold file.
    if (!face.empty())
        for (const FontFile& font : installedFonts())
            if (equalsNoCase(font.fullName, face))
                return font;
    std::lock_guard<std::mutex> lock(catalogMutex);
    FcPattern* pattern = FcPatternCreate();
    if (!face.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
    FcPatternAddDouble(pattern, FC_WEIGHT, FcWeightFromOpenTypeDouble(weight > 0 ? weight : 400));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions must come before the match: they add the configured aliases and fill in
    // defaults. FcFontMatch then returns the nearest font, so an unknown face still gets one.
    FcConfigSubstitute(config(), pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config(), pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return std::nullopt;
    FontFile font = describe(match);
    FcPatternDestroy(match);
    if (font.path.empty())
        return std::nullopt;
    return font;
}

std::vector<FontFile> installedFonts()
{
    std::lock_guard<std::mutex> lock(catalogMutex);
    FcPattern* pattern = FcPatternCreate();
    // The listed patterns carry just these properties. One that describe() reads but is left out
    // here would quietly take its fallback.
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_STYLE, FC_FULLNAME,
                                            FC_WEIGHT, FC_SLANT, FC_OUTLINE, FC_SPACING, nullptr);
    FcFontSet* set = FcFontList(config(), pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    std::vector<FontFile> fonts;
    if (set) {
        for (int i = 0; i < set->nfont; ++i)
            fonts.push_back(describe(set->fonts[i]));
        FcFontSetDestroy(set);
    }
    // Puts a family's styles side by side, light to heavy and upright before italic;
    // EnumFontFamiliesA relies on that grouping.
    std::stable_sort(fonts.begin(), fonts.end(), [](const FontFile& a, const FontFile& b) {
        if (a.family != b.family)
            return a.family < b.family;
        if (a.weight != b.weight)
            return a.weight < b.weight;
        return a.italic < b.italic;
    });
    return fonts;
}

bool addFontFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(catalogMutex);
    return FcConfigAppFontAddFile(config(), reinterpret_cast<const FcChar8*>(path.c_str())) ==
           FcTrue;
}

}  // namespace headless::fonts
