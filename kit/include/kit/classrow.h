// A module's class as one row: what its descriptor answers. A RowDescriptor made from a row is
// the static descriptor the module hands out from LibClassDesc; every answer the row does not
// name is the host's usual one.
#pragma once

#include <new>

#include "classdesc.h"
#include "kit/moduleinstance.h"

namespace kit {

using TextFunction = const TCHAR* (*)();

// A text of a descriptor: a literal, or a function that finds it each time it is asked (the
// module's string table answers null while the module has no handle).
class ClassText {
public:
    constexpr ClassText(const TCHAR* literal) : literal_(literal) {}
    constexpr ClassText(TextFunction find) : find_(find) {}

    const TCHAR* Get() const { return find_ ? find_() : literal_; }

private:
    const TCHAR* literal_ = nullptr;
    TextFunction find_ = nullptr;
};

// The string-table text with this id, loaded anew through the module's LoadResText.
template <int id>
const TCHAR* TableText() {
    return LoadResText(id);
}

// A new instance for the host; loading says it is being read from a scene.
using Factory = void* (*)(BOOL loading);

// The plain factory: a new Class, handed out as its Base* (null when memory runs out).
template <class Class, class Base>
void* Create(BOOL) {
    return static_cast<Base*>(new (std::nothrow) Class());
}

struct ClassRow {
    ClassText className;
    ClassText category;
    SClass_ID superClass;
    Class_ID classId;
    int isPublic = 1;
    // Null: the class creates nothing.
    Factory create = nullptr;
};

class RowDescriptor final : public PluginClassDescriptor {
public:
    explicit constexpr RowDescriptor(const ClassRow& row) : row_(row) {}

    int IsPublicClass() override;
    void* CreateInstanceForHost(BOOL loading = FALSE) override;
    const TCHAR* GetClassNameText() override;
    SClass_ID GetSuperClassCode() override;
    Class_ID GetClassIdentifier() override;
    const TCHAR* GetCategoryText() override;

private:
    ClassRow row_;
};

}  // namespace kit
