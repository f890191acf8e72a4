/*
 * Copies strings, string lists and paths into callers' buffers, and compares or converts text
 * regardless of case. The three copy functions differ in what they do when the text does not fit:
 * two cut it, the third leaves the buffer alone and returns the size needed.
 */
#include "text_copy.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace headless {

int copyTruncated(const std::string& text, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // One place is kept for the null: "platform" into 5 bytes gives "plat" and returns 4.
    int count = std::min<int>(static_cast<int>(text.size()), size - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = 0;
    return count;
}

unsigned copyStringList(const std::vector<std::string>& strings, char* buffer, unsigned size)
{
    if (!buffer || size == 0)
        return 0;
    std::string list;
    for (const auto& text : strings) {
        list += text;
        list += '\0';
    }
    // "ab" and "cde" make 7 characters with their nulls and need 8 bytes. With 6 bytes, the code
    // below copies "ab", a null and "c", adds two nulls and returns 4.
    if (list.size() + 1 <= size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = 0;
        return static_cast<unsigned>(list.empty() ? 0 : list.size());
    }
    // With a single byte there is no room for two nulls, and the unsigned size - 2 would wrap
    // around.
    if (size < 2) {
        buffer[0] = 0;
        return 0;
    }
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = 0;
    buffer[size - 1] = 0;
    return size - 2;
}

unsigned copyPathResult(const std::string& text, char* buffer, unsigned size)
{
    // "abc" fits into 4 bytes and returns 3; with 3 bytes, or a null buffer, the result is 4.
    if (!buffer || text.size() + 1 > size)
        return static_cast<unsigned>(text.size() + 1);
    text.copy(buffer, text.size());
    buffer[text.size()] = '\0';
    return static_cast<unsigned>(text.size());
}

bool equalsNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               // Taken as unsigned char because tolower is undefined for negative values other
               // than EOF.
               return std::tolower(x) == std::tolower(y);
           });
}

std::string upperCase(std::string text)
{
    for (auto& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace headless
