#include "resload.h"

#include "windows.h"

namespace {

HINSTANCE moduleInstance = nullptr;
char textBuffer[256];
char altTextBuffer[256];

const char* LoadInto(char (&buffer)[256], int id)
{
    if (!moduleInstance)
        return nullptr;
    if (LoadString(moduleInstance, static_cast<UINT>(id), buffer, sizeof buffer) <= 0)
        return nullptr;
    return buffer;
}

}  // namespace

void SetModuleInstance(HINSTANCE instance)
{
    moduleInstance = instance;
}

HINSTANCE ModuleInstance()
{
    return moduleInstance;
}

const char* LoadResText(int id)
{
    return LoadInto(textBuffer, id);
}

const char* LoadResTextAlt(int id)
{
    return LoadInto(altTextBuffer, id);
}
