/*
 * Answers the host from the descriptor's own copy of its row; texts are looked up at each call, so
 * string-table names follow the module handle.
 */
#include "kit/classrow.h"

namespace kit {

int RowDescriptor::IsPublicClass() {
    return row_.isPublic;
}

void* RowDescriptor::CreateInstanceForHost(BOOL loading) {
    return row_.create ? row_.create(loading) : nullptr;
}

const TCHAR* RowDescriptor::GetClassNameText() {
    return row_.className.Get();
}

SClass_ID RowDescriptor::GetSuperClassCode() {
    return row_.superClass;
}

Class_ID RowDescriptor::GetClassIdentifier() {
    return row_.classId;
}

const TCHAR* RowDescriptor::GetCategoryText() {
    return row_.category.Get();
}

}  // namespace kit
