// The one path mapping. Matching without case happens only where the exact name is missing, so a
// Linux path that exists is never changed; of several entries that differ only in case, the first
// in byte order wins.
#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <map>
#include <mutex>

#include "headless.h"
#include "text_copy.h"

namespace headless {
namespace {

// Guards both the drive roots and the Windows folder. The two accessors below return bare
// references and take no lock, so their callers hold it and hand out copies.
std::mutex rootsMutex;
std::map<char, std::string>& driveRoots()
{
    static auto* roots = new std::map<char, std::string>;
    return *roots;
}
std::string& windowsFolder()
{
    static auto* folder = new std::string("C:\\WINDOWS");
    return *folder;
}

std::string driveRoot(char drive)
{
    std::lock_guard<std::mutex> lock(rootsMutex);
    auto found = driveRoots().find(drive);
    // A drive without a root of its own maps to "/", so "D:\x" becomes "/x".
    return found == driveRoots().end() ? std::string("/") : found->second;
}

bool exists(const std::string& path)
{
    struct stat info;
    // lstat does not follow links, so a link whose target is missing still counts as an existing
    // name.
    return lstat(path.c_str(), &info) == 0;
}

// The entry of folder that equals name without case, or name itself.
std::string matchEntry(const std::string& folder, const std::string& name)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return name;
    std::string best;
    // readdir gives entries in no fixed order, so the whole folder is read to find the smallest
    // match.
    while (dirent* entry = readdir(dir)) {
        std::string candidate = entry->d_name;
        if (equalsNoCase(candidate, name) && (best.empty() || candidate < best))
            best = candidate;
    }
    closedir(dir);
    return best.empty() ? name : best;
}

std::string join(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

}  // namespace

// For "C:\Data\A.txt" with no root set and only /data/a.txt on disk, the root gives "/", "Data"
// matches "data" and "A.txt" matches "a.txt".
std::string MapPath(const char* path)
{
    if (!path)
        return {};
    std::string text(path);
    for (auto& c : text)
        if (c == '\\')
            c = '/';

    std::string mapped;
    size_t start = 0;
    if (text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':') {
        // The rest is joined to the drive's root, so "C:x" and "C:\x" map alike.
        mapped = driveRoot(static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))));
        start = 2;
    } else if (!text.empty() && text[0] == '/') {
        mapped = "/";
    }

    bool matching = true;
    while (start < text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string::npos)
            end = text.size();
        std::string name = text.substr(start, end - start);
        start = end + 1;
        // Doubled slashes give empty names, which are dropped.
        if (name.empty())
            continue;
        std::string exact = join(mapped, name);
        if (matching && name != "." && name != ".." && !exists(exact)) {
            std::string found = matchEntry(mapped, name);
            // Getting the same name back means no entry matched. Nothing can exist below a missing
            // folder, so the remaining names are kept as written without further reading.
            matching = found != name;
            exact = join(mapped, found);
        }
        mapped = exact;
    }
    // Joining drops a trailing slash, so it is put back when the caller wrote one.
    if (text.size() > 1 && text.back() == '/' && !mapped.empty() && mapped.back() != '/')
        mapped += '/';
    return mapped;
}

void SetDriveRoot(char drive, const std::string& folder)
{
    std::lock_guard<std::mutex> lock(rootsMutex);
    // Stored in upper case because MapPath looks drives up that way.
    driveRoots()[static_cast<char>(std::toupper(static_cast<unsigned char>(drive)))] = folder;
}

void ResetDriveRoots()
{
    std::lock_guard<std::mutex> lock(rootsMutex);
    driveRoots().clear();
    windowsFolder() = "C:\\WINDOWS";
}

void SetWindowsFolder(const std::string& path)
{
    std::lock_guard<std::mutex> lock(rootsMutex);
    windowsFolder() = path;
}

std::string WindowsFolder()
{
    std::lock_guard<std::mutex> lock(rootsMutex);
    return windowsFolder();
}

}  // namespace headless
