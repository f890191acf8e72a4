// Registration of the module's built-in node classes by type name: the VRML 1.0 and extension
// classes (AimTarget first, WWWInline last), then the VRML 2.0 classes (Anchor first, WorldInfo
// last), which is also the order of the live-instance report. The import driver calls it once
// before the first file is read.
#pragma once

#include <span>

#include "qvnodeclass.h"

class QvNodeFactory;

// The node sets a class is registered in by its type name: VRML 1.0, the extension set of
// VRML 1.0 files (with and without the "_brl_ext" suffix) and VRML 2.0.
enum class QvNodeSet { Vrml1, Extension, Vrml2 };

struct QvClassRow {
    QvNodeSet set;
    QvNodeClass& cls;
};

// Registers the rows' classes in their order.
void RegisterNodeClasses(QvNodeFactory& factory, std::span<const QvClassRow> rows);
void RegisterBuiltInNodeClasses(QvNodeFactory& factory);
