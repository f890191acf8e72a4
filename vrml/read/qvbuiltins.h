// Registration of the module's built-in node classes by type name: the VRML 1.0 and extension
// classes (AimTarget first, WWWInline last), then the VRML 2.0 classes (Anchor first, WorldInfo
// last), which is also the order of the live-instance report. The import driver calls it once
// before the first file is read.
#pragma once

class QvNodeFactory;

void RegisterBuiltInNodeClasses(QvNodeFactory& factory);
