// The bookmark readers on outside files: the input as an INI file, loaded, saved and loaded again
// (the second load must give the same list), then as an HTML page whose links are imported and
// saved.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bookmarklist.h"
#include "linkimport.h"

namespace {

void WriteInput(const std::string& path, const uint8_t* data, size_t size) {
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/fuzz_bookmark_file_" + std::to_string(getpid()) + ".ini";
    WriteInput(path, data, size);
    BookmarkList list;
    if (list.Load(path) && list.Save(path)) {
        BookmarkList again;
        again.Load(path);
        if (again.Save(path)) {
            BookmarkList third;
            third.Load(path);
            if (third.Count() != again.Count()) std::abort();
            for (size_t i = 0; i < third.Count(); ++i) {
                if (third.Entries()[i].url != again.Entries()[i].url ||
                    third.Entries()[i].description != again.Entries()[i].description)
                    std::abort();
            }
        }
    }
    WriteInput(path, data, size);
    std::vector<BookmarkEntry> links;
    ImportLinks(path, links);
    BookmarkList imported;
    for (const auto& link : links) imported.Append(link);
    imported.Save(path);
    std::remove(path.c_str());
    return 0;
}
