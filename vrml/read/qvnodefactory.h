// The node factories by type name: one table for VRML 1.0 (with the extension node set) and
// one for VRML 2.0. Node classes register their QvNodeClass under each name they answer to;
// the order of first registration is the order of the live-instance report.
#pragma once

#include <forward_list>
#include <string>
#include <vector>

#include "qvhashtable.h"
#include "qvnodeclass.h"

class QvNode;

enum class QvVrmlVersion { Vrml1, Vrml2 };

class QvNodeFactory {
public:
    // The factory of the module's built-in node classes.
    static QvNodeFactory& BuiltIn();

    QvNodeFactory() = default;
    // Moving keeps the names where the tables point; a copy would not.
    QvNodeFactory(QvNodeFactory&&) = default;
    QvNodeFactory(const QvNodeFactory&) = delete;
    QvNodeFactory& operator=(const QvNodeFactory&) = delete;

    void Register(QvVrmlVersion version, const char* typeName, QvNodeClass& cls);
    // Registers the name and, for the extension node set, the name with "_brl_ext" appended.
    void RegisterWithSuffix(const char* typeName, QvNodeClass& cls);
    QvNodeClass* Find(QvVrmlVersion version, const char* typeName) const;
    QvNode* Create(QvVrmlVersion version, const char* typeName) const;

    const std::vector<QvNodeClass*>& Classes() const { return classes; }

private:
    using Table = QvHashTable<const char*, QvNodeClass*, QvTextKeys>;
    Table vrml1;
    Table vrml2;
    std::forward_list<std::string> names;  // the registered names, where the tables point
    std::vector<QvNodeClass*> classes;
};

// At the end of an import: a debug line for each class with live instances, then every class
// starts clean (no field table, count 0, first-instance flag set).
void ReportNodeReferences();
