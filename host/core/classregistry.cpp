/*
 * Indexes plug-in classes by superclass and class id, remembering which module each came from.
 * Codes and texts are read from the descriptor once, in Add, and later lookups use those copies.
 */
#include "classregistry.h"

#include <algorithm>
#include <iterator>

namespace {
// Building a std::string from a null pointer is undefined, so null becomes empty text.
std::string Text(const TCHAR* text) { return text ? text : ""; }
}

bool ClassRegistry::Add(PluginClassDescriptor* descriptor, HINSTANCE module) {
    if (!descriptor)
        return false;
    RegisteredClass entry{descriptor,
                          module,
                          descriptor->GetSuperClassCode(),
                          descriptor->GetClassIdentifier(),
                          Text(descriptor->GetClassNameText()),
                          Text(descriptor->GetCategoryText())};
    // The first registration of a key wins; a second one leaves the entry alone and returns false.
    return classes.emplace(std::make_pair(entry.superClass, entry.classId), entry).second;
}

// Pointers handed out by the lookups for this module's classes dangle after this.
void ClassRegistry::RemoveModule(HINSTANCE module) {
    std::erase_if(classes, [module](const auto& item) { return item.second.module == module; });
}

const RegisteredClass* ClassRegistry::Find(SClass_ID superClass, Class_ID classId) const {
    auto it = classes.find({superClass, classId});
    return it == classes.end() ? nullptr : &it->second;
}

const RegisteredClass* ClassRegistry::FindByName(const std::string& className) const {
    // Names need not be unique; the first match in the container's order is returned.
    auto it = std::find_if(classes.begin(), classes.end(),
                           [&](const auto& item) { return item.second.className == className; });
    return it == classes.end() ? nullptr : &it->second;
}

std::vector<const RegisteredClass*> ClassRegistry::OfSuperClass(SClass_ID superClass) const {
    std::vector<const RegisteredClass*> found;
    for (const auto& [key, entry] : classes)
        if (key.first == superClass)
            found.push_back(&entry);
    return found;
}
