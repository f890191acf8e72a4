// Names of inline and texture files: resolved relative to the file that names them, compared
// through the platform's one path mapping, and queued on the reader for the import driver.
#pragma once

#include <string>

class QvNode;
class QvReader;

// Copies the last path component of name (after the last '/' or '\') into a 256-byte buffer.
void FileNamePart(const char* name, char* buffer);
// A new text (delete[]): name itself when it is absolute (a drive letter or URL scheme, or a
// leading slash) or base has no folder; else base's folder followed by name.
char* ResolveRelativeName(const char* name, const char* base);
// The name as the path mapping reaches it, without case: one text per file, worked out once.
std::string FileKey(const char* name);
// 1 when both names reach the same file through the path mapping, without regard to case.
int SameFile(const char* a, const char* b);

// Queues an inline file unless it is the file being read or one the driver has taken; the
// VRML 1.0 WWWInline goes in the first node slot, the VRML 2.0 Inline in the second. Returns 1
// when queued.
int QueueInlineFile(QvReader& reader, const char* name, QvNode* vrml1Inline, QvNode* vrml2Inline);
// Queues a texture file; the VRML 2.0 ImageTexture goes in the first slot, Texture2 in the second.
int QueueTextureFile(QvReader& reader, const char* name, QvNode* imageTexture, QvNode* texture2);
