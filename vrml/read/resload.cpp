#include "resload.h"

#include <cstdio>

#include "restable.h"

namespace {

HINSTANCE moduleInstance = nullptr;
char textBuffer[256];
char altTextBuffer[256];

const char* LoadInto(char (&buffer)[256], int id)
{
    if (!moduleInstance)
        return nullptr;
    const char* text = FindResString(id);
    if (!text)
        return nullptr;
    std::snprintf(buffer, sizeof buffer, "%s", text);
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
