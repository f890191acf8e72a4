// The shell's script reader: every line of a script through the word splitter, which must
// neither read outside the line nor make up characters.
#include <cstddef>
#include <cstdint>
#include <string>

#include "wordsplit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        SplitResult result = SplitWords(line);
        // Quotes and backslashes only ever remove characters.
        size_t characters = 0;
        for (const std::string& word : result.words)
            characters += word.size();
        if (characters > line.size())
            __builtin_trap();
        start = end + 1;
    }
    return 0;
}
