/*
 * Scans the line once from left to right, growing the current word and moving it to the result at
 * the next blank or at the end. Quoted and escaped pieces append to the same word, so a'b'"c"
 * gives abc. An error returns at once and leaves the words finished before it in the result.
 */
#include "wordsplit.h"

#include <cstring>

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}

SplitResult SplitWords(const std::string& line) {
    SplitResult result;
    std::string word;
    // Tells a word that is empty from no word at all: '' sets it without adding a character, so an
    // empty word is still stored.
    bool inWord = false;
    size_t i = 0, n = line.size();
    while (i < n) {
        char c = line[i];
        if (IsBlank(c)) {
            if (inWord)
                result.words.push_back(std::move(word));
            // A moved-from string has no specified content, so it is cleared before the next word.
            word.clear();
            inWord = false;
            ++i;
        } else if (c == '#' && !inWord) {
            break;
        } else if (c == '\\') {
            if (i + 1 == n) {
                result.error = "the line ends in a backslash";
                return result;
            }
            word += line[i + 1];
            inWord = true;
            i += 2;
        } else if (c == '\'') {
            size_t close = line.find('\'', i + 1);
            if (close == std::string::npos) {
                result.error = "unterminated single quote";
                return result;
            }
            word.append(line, i + 1, close - i - 1);
            inWord = true;
            i = close + 1;
        } else if (c == '"') {
            inWord = true;
            for (++i;; ++i) {
                if (i == n) {
                    result.error = "unterminated double quote";
                    return result;
                }
                if (line[i] == '"')
                    break;
                if (line[i] == '\\' && i + 1 < n && std::strchr("\\\"$`", line[i + 1]))
                    ++i;
                word += line[i];
            }
            ++i;
        } else {
            word += c;
            inWord = true;
            ++i;
        }
    }
    if (inWord)
        result.words.push_back(std::move(word));
    return result;
}
