/*
 * Turns a dialog template from either source, a compiled rc::Dialog resource or a packed block in
 * memory, into the one DialogTemplate form that the dialog engine builds windows from. The
 * resource path copies fields across and turns null strings into empty ones or ids. The memory
 * path moves a TemplateReader through the block once, first over the header and then over each
 * item. The reader keeps nothing but its position, so the reads must follow the layout exactly,
 * including fields whose values are thrown away.
 */
#include "dialog_template.h"

#include <cstring>

namespace headless {
namespace {

class TemplateReader {
public:
    explicit TemplateReader(const void* start) : at_(static_cast<const unsigned char*>(start)) {}

    template <class T>
    T read()
    {
        T value;
        // Copied bytewise because fields need not be aligned for T at this point in the block.
        std::memcpy(&value, at_, sizeof(T));
        at_ += sizeof(T);
        return value;
    }

    std::string wideString()
    {
        std::string text;
        // The terminating zero is consumed too, which leaves the reader on the field after the
        // string. Units from 256 up have no single-byte form here, so 0x20AC becomes '?'.
        for (WORD c = read<WORD>(); c; c = read<WORD>())
            text += c < 256 ? static_cast<char>(c) : '?';
        return text;
    }

    // A string or, after 0xFFFF, an ordinal; 0x0000 alone is empty.
    bool stringOrOrdinal(std::string& text, WORD& ordinal)
    {
        WORD first;
        // Peeks without moving, since a first word other than 0xFFFF is already the first
        // character, or the terminator, that wideString has to read.
        std::memcpy(&first, at_, sizeof(first));
        if (first == 0xFFFF) {
            at_ += 2;
            ordinal = read<WORD>();
            return true;
        }
        text = wideString();
        return false;
    }

    void alignToDword()
    {
        // Aligns the address itself, not the offset from the template's start, so the two agree
        // only when the template begins on a DWORD boundary. An address ending in 6 moves to 8;
        // one ending in 8 stays.
        while (reinterpret_cast<uintptr_t>(at_) % 4)
            ++at_;
    }

    void skip(size_t bytes) { at_ += bytes; }

private:
    const unsigned char* at_;
};

std::string predefinedClass(WORD atom)
{
    switch (atom) {
    case 0x80:
        return "BUTTON";
    case 0x81:
        return "EDIT";
    case 0x82:
        return "STATIC";
    case 0x83:
        return "LISTBOX";
    case 0x84:
        return "SCROLLBAR";
    case 0x85:
        return "COMBOBOX";
    default:
        // Other atoms take the "#number" form in decimal: 0x8002 gives "#32770", the dialog class
        // itself.
        return "#" + std::to_string(atom);
    }
}

}  // namespace

DialogTemplate templateFromResource(const rc::Dialog& dialog)
{
    DialogTemplate result;
    result.style = dialog.style;
    result.exStyle = dialog.exStyle;
    result.x = dialog.x;
    result.y = dialog.y;
    result.cx = dialog.cx;
    result.cy = dialog.cy;
    // A std::string can't be built from a null pointer, so a missing caption becomes empty.
    result.caption = dialog.caption ? dialog.caption : "";
    result.className = dialog.className ? dialog.className : "";
    if (dialog.menu.text)
        result.menuName = dialog.menu.text;
    else
        result.menuId = static_cast<WORD>(dialog.menu.id);
    for (unsigned i = 0; i < dialog.itemCount; ++i) {
        const rc::DialogItem& source = dialog.items[i];
        DialogItemTemplate item;
        item.className = source.className;
        if (source.text.text)
            item.text = source.text.text;
        else {
            item.textIsId = true;
            item.textId = static_cast<WORD>(source.text.id);
        }
        item.id = source.id;
        item.style = source.style;
        item.exStyle = source.exStyle;
        item.x = source.x;
        item.y = source.y;
        item.cx = source.cx;
        item.cy = source.cy;
        result.items.push_back(item);
    }
    return result;
}

DialogTemplate templateFromMemory(const DLGTEMPLATE* memory)
{
    DialogTemplate result;
    TemplateReader reader(memory);
    WORD version = reader.read<WORD>();
    WORD signature = reader.read<WORD>();
    // In the plain form these four bytes are the style, so only a style of 0xFFFF0001 could be
    // mistaken for the extended header.
    bool extended = version == 1 && signature == 0xFFFF;
    WORD count;
    if (extended) {
        reader.read<DWORD>();  // help id
        result.exStyle = reader.read<DWORD>();
        result.style = reader.read<DWORD>();
    } else {
        // The two words just read were the halves of the style, so reading starts again from the
        // first byte. The plain form also has style before extended style, the reverse of the
        // extended one.
        reader = TemplateReader(memory);
        result.style = reader.read<DWORD>();
        result.exStyle = reader.read<DWORD>();
    }
    count = reader.read<WORD>();
    result.x = reader.read<short>();
    result.y = reader.read<short>();
    result.cx = reader.read<short>();
    result.cy = reader.read<short>();
    WORD ordinal = 0;
    // An ordinal leaves menuName empty, which is how templateMenu knows to use menuId.
    if (reader.stringOrOrdinal(result.menuName, ordinal))
        result.menuId = ordinal;
    if (reader.stringOrOrdinal(result.className, ordinal))
        result.className = predefinedClass(ordinal);
    result.caption = reader.wideString();
    // The font block is there only with this style bit. Its values aren't kept, but it must be
    // stepped over or the items would be read from the wrong place.
    if (result.style & DS_SETFONT) {
        reader.read<WORD>();  // point size
        if (extended) {
            reader.read<WORD>();  // weight
            reader.read<BYTE>();  // italic
            reader.read<BYTE>();  // character set
        }
        reader.wideString();
    }
    for (WORD i = 0; i < count; ++i) {
        // Each item starts on a DWORD boundary, whatever length the strings or creation data
        // before it had.
        reader.alignToDword();
        DialogItemTemplate item;
        if (extended) {
            reader.read<DWORD>();  // help id
            item.exStyle = reader.read<DWORD>();
            item.style = reader.read<DWORD>();
        } else {
            item.style = reader.read<DWORD>();
            item.exStyle = reader.read<DWORD>();
        }
        item.x = reader.read<short>();
        item.y = reader.read<short>();
        item.cx = reader.read<short>();
        item.cy = reader.read<short>();
        item.id = extended ? reader.read<DWORD>() : reader.read<WORD>();
        if (reader.stringOrOrdinal(item.className, ordinal))
            item.className = predefinedClass(ordinal);
        if (reader.stringOrOrdinal(item.text, ordinal)) {
            item.textIsId = true;
            item.textId = ordinal;
        }
        // The creation data's size word counts itself in a DLGITEMTEMPLATE, not in the EX form.
        WORD extraBytes = reader.read<WORD>();
        // A size word of 6 skips 6 bytes in the extended form but 4 in the plain one; a plain size
        // of 0 skips nothing instead of wrapping round.
        reader.skip(extended ? extraBytes : (extraBytes >= 2 ? extraBytes - 2 : 0));
        result.items.push_back(item);
    }
    return result;
}

}  // namespace headless
