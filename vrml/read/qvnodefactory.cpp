/*
 * Maps type names to node classes, with one table per VRML version, and makes nodes through the
 * maker stored in each class record. Registration also enters the class in a list shared by all
 * factories. The report at the end of an import walks that list, prints the counts left over and
 * puts each class back in its starting state.
 */
#include "qvnodefactory.h"

#include <algorithm>

#include "debugprint.h"
#include "qvfielddata.h"

namespace {

// Every class registered with any factory, in the order of first registration.
std::vector<QvNodeClass*>& KnownClasses() {
    static std::vector<QvNodeClass*> classes;
    return classes;
}

}  // namespace

QvNodeFactory& QvNodeFactory::BuiltIn() {
    static QvNodeFactory factory;
    return factory;
}

void QvNodeFactory::Register(QvVrmlVersion version, const char* typeName, QvNodeClass& cls) {
    Table& table = version == QvVrmlVersion::Vrml1 ? vrml1 : vrml2;
    if (QvNodeClass** known = table.Find(typeName)) {
        *known = &cls;
    } else {
        // The table keys are bare pointers, so the text is stored first, in a list whose elements
        // stay in place as more are added.
        names.emplace_front(typeName);
        table.Insert(names.front().c_str()) = &cls;
    }
    if (std::find(classes.begin(), classes.end(), &cls) == classes.end()) classes.push_back(&cls);
    auto& known = KnownClasses();
    if (std::find(known.begin(), known.end(), &cls) == known.end()) known.push_back(&cls);
}

void QvNodeFactory::RegisterWithSuffix(const char* typeName, QvNodeClass& cls) {
    Register(QvVrmlVersion::Vrml1, typeName, cls);
    Register(QvVrmlVersion::Vrml1, (std::string(typeName) + "_brl_ext").c_str(), cls);
}

QvNodeClass* QvNodeFactory::Find(QvVrmlVersion version, const char* typeName) const {
    const Table& table = version == QvVrmlVersion::Vrml1 ? vrml1 : vrml2;
    // A null name is looked up as empty text.
    QvNodeClass* const* found = table.Find(typeName ? typeName : "");
    return found ? *found : nullptr;
}

QvNode* QvNodeFactory::Create(QvVrmlVersion version, const char* typeName) const {
    QvNodeClass* cls = Find(version, typeName);
    return cls ? cls->create() : nullptr;
}

void ReportNodeReferences() {
    for (QvNodeClass* cls : KnownClasses()) {
        if (cls->liveCount > 0) DebugPrint("Warning: %s node: %d references\n", cls->typeName, cls->liveCount);
        // Deleting null does nothing, so a class without a field table needs no test.
        delete cls->fieldData;
        cls->fieldData = nullptr;
        cls->liveCount = 0;
        cls->firstInstance = 1;
    }
}
