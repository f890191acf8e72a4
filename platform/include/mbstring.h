// The C runtime's multibyte string calls. Multibyte text is UTF-8: a copy that would cut a
// character in two leaves out the bytes of the cut character.
#pragma once

#include <cstddef>

// Copies count bytes of source into dest, padding with nulls after the end of source. The copy is
// null-terminated only when source ends within count; a character cut at count is replaced by
// nulls. Returns dest.
unsigned char* _mbsnbcpy(unsigned char* dest, const unsigned char* source, size_t count);

// Whether the character is white space: space, or tab to carriage return.
int _ismbcspace(unsigned int c);
