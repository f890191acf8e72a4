#include "namedbitmaps.h"

#include <map>

#include "bitmapmanager.h"

namespace {

// The map itself is never destroyed; its bitmaps are deleted when the session ends, before the
// modules whose storages they use are unloaded.
std::map<std::string, Bitmap*>& Bitmaps() {
    static auto* bitmaps = new std::map<std::string, Bitmap*>;
    return *bitmaps;
}

}  // namespace

void ConnectStorages(ShellSession& session) {
    TheManager->SetClassRegistry(&session.Registry());
    session.BeforeUnload(&Bitmaps(), [] {
        for (auto& named : Bitmaps()) named.second->DeleteThis();
        Bitmaps().clear();
    });
}

std::string Add(const std::string& name, Bitmap* bitmap) {
    auto& bitmaps = Bitmaps();
    if (Bitmap* old = bitmaps[name]) {
        old->DeleteThis();
    }
    bitmaps[name] = bitmap;
    return "";
}

Bitmap* Find(const std::string& name, std::string& error) {
    const auto it = Bitmaps().find(name);
    if (it == Bitmaps().end()) {
        error = "no bitmap named " + name;
        return nullptr;
    }
    return it->second;
}

void Forget(const std::string& name) {
    const auto it = Bitmaps().find(name);
    if (it != Bitmaps().end()) {
        Bitmap* bitmap = it->second;
        Bitmaps().erase(it);
        bitmap->DeleteThis();
    }
}
