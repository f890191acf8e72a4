/*
 * Creates the bitmap storage registered under a type number, or returns null without a registry, a
 * positive type or a descriptor.
 */
#include "bitmapmanager.h"
#include "classregistry.h"

BitmapStorage* BMMCreateStorage(BitmapManager* manager, int type)
{
    const ClassRegistry* registry = manager ? manager->GetClassRegistry() : nullptr;
    // Also covers a manager that has no registry.
    if (!registry && TheManager) {
        registry = TheManager->GetClassRegistry();
    }
    if (!registry || type <= 0) {
        return nullptr;
    }
    const RegisteredClass* found =
        registry->Find(BitmapStorageSuperClass, Class_ID(static_cast<uint32_t>(type), 0));
    if (!found || !found->descriptor) {
        return nullptr;
    }
    return static_cast<BitmapStorage*>(found->descriptor->CreateInstanceForHost(FALSE));
}
