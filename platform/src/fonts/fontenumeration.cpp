/*
 * Lists installed fonts to a callback, either the styles of one named family or one representative
 * for each family. The choice is made first on a copied list, and then each chosen font is opened
 * at a fixed cell height and reported with its metrics. The callback therefore runs without the
 * catalog's lock and may itself ask for fonts.
 */
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "fonts/fontcatalog.h"
#include "fonts/scaledfont.h"
#include "text_copy.h"
#include "wingdi.h"

namespace {

using headless::fonts::FontFile;

// Metrics of enumerated styles are those at this cell height.
constexpr long EnumeratedCellHeight = 1000;

constexpr DWORD NtmItalic = 0x01;
constexpr DWORD NtmBold = 0x20;
constexpr DWORD NtmRegular = 0x40;

// The style that stands for its family when families are listed: the one nearest to normal.
bool Plainer(const FontFile& a, const FontFile& b)
{
    // Slant outweighs weight: an upright 900 beats an italic 400. On equal distance, such as 300
    // and 500, neither is plainer and the earlier one stays.
    if (a.italic != b.italic)
        return !a.italic;
    return std::abs(a.weight - 400) < std::abs(b.weight - 400);
}

int Report(const FontFile& font, FONTENUMPROCA proc, LPARAM lParam)
{
    auto scaled = headless::fonts::ScaledFont::open(font, EnumeratedCellHeight);
    // A font that cannot be opened is skipped; 1 lets the enumeration go on.
    if (!scaled)
        return 1;
    NEWTEXTMETRICA metrics{};
    metrics.tm = scaled->metrics();
    metrics.tm.tmWeight = font.weight;
    // Weight 700 italic gives 0x21; weight 500 upright sets neither bit and so becomes regular.
    metrics.ntmFlags = (font.italic ? NtmItalic : 0) | (font.weight >= 600 ? NtmBold : 0);
    if (!metrics.ntmFlags)
        metrics.ntmFlags = NtmRegular;
    // Cell height less internal leading is the em height.
    metrics.ntmSizeEM = metrics.tm.tmHeight - metrics.tm.tmInternalLeading;
    metrics.ntmCellHeight = metrics.tm.tmHeight;
    metrics.ntmAvgWidth = metrics.tm.tmAveCharWidth;
    ENUMLOGFONTA style{};
    LOGFONTA& lf = style.elfLogFont;
    lf.lfHeight = metrics.tm.tmHeight;
    lf.lfWeight = font.weight;
    lf.lfItalic = font.italic ? 1 : 0;
    lf.lfCharSet = metrics.tm.tmCharSet;
    lf.lfOutPrecision = font.outline ? OUT_TT_PRECIS : OUT_DEFAULT_PRECIS;
    lf.lfQuality = PROOF_QUALITY;
    // The family bits are kept, but the low bits are replaced because LOGFONT encodes pitch
    // differently from TEXTMETRIC.
    lf.lfPitchAndFamily =
        (metrics.tm.tmPitchAndFamily & 0xF0) | (font.monospace ? FIXED_PITCH : VARIABLE_PITCH);
    headless::copyTruncated(font.family, lf.lfFaceName, LF_FACESIZE);
    headless::copyTruncated(font.fullName, reinterpret_cast<char*>(style.elfFullName),
                            LF_FULLFACESIZE);
    headless::copyTruncated(font.style, reinterpret_cast<char*>(style.elfStyle), LF_FACESIZE);
    DWORD type = font.outline ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE;
    // Both structures are locals, so the callback must copy what it wants to keep.
    return proc(&style.elfLogFont, &metrics.tm, type, lParam);
}

}  // namespace

int EnumFontFamiliesA(HDC dc, LPCSTR family, FONTENUMPROCA proc, LPARAM lParam)
{
    if (!dc || !proc)
        return 0;
    std::vector<FontFile> fonts = headless::fonts::installedFonts();
    std::vector<FontFile> chosen;
    for (const FontFile& font : fonts) {
        if (family) {
            // Equal families are neighbours in the sorted list, so comparing with the last chosen
            // font is enough to find one per family.
            if (headless::equalsNoCase(font.family, family))
                chosen.push_back(font);
        } else if (!chosen.empty() && chosen.back().family == font.family) {
            if (Plainer(font, chosen.back()))
                chosen.back() = font;
        } else {
            chosen.push_back(font);
        }
    }
    // Stays 1 when nothing matches; otherwise the last callback's answer is returned, and 0 stops
    // the listing.
    int result = 1;
    for (const FontFile& font : chosen) {
        result = Report(font, proc, lParam);
        if (!result)
            break;
    }
    return result;
}
