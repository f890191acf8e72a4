// The host's registry of plug-in classes, keyed by super-class and class id together (ids repeat
// across super-classes). Each class remembers the module it came from, so that unloading a
// module removes its classes.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "classdesc.h"
#include "classid.h"
#include "hostapi.h"
#include "superclass.h"
#include "wintypes.h"

struct RegisteredClass {
    PluginClassDescriptor* descriptor = nullptr;
    HINSTANCE module = nullptr;
    SClass_ID superClass = 0;
    Class_ID classId;
    std::string className;
    std::string category;
};

class HOST_API ClassRegistry {
public:
    // False, and nothing registered, when the super-class and class id are taken already.
    bool Add(PluginClassDescriptor* descriptor, HINSTANCE module);
    void RemoveModule(HINSTANCE module);

    const RegisteredClass* Find(SClass_ID superClass, Class_ID classId) const;
    // The first class, in key order, with this class name; null when none has it.
    const RegisteredClass* FindByName(const std::string& className) const;
    std::vector<const RegisteredClass*> OfSuperClass(SClass_ID superClass) const;
    int Count() const { return static_cast<int>(classes.size()); }

private:
    std::map<std::pair<SClass_ID, Class_ID>, RegisteredClass> classes;
};
