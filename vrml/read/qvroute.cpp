/*
 * Builds and releases route records; each text gets its own heap copy, so callers may reuse their
 * strings at once, and a null text becomes an empty one.
 */
#include "qvroute.h"

#include <cstring>

namespace {

char* Copy(const char* text)
{
    const size_t size = std::strlen(text ? text : "") + 1;
    char* copy = new char[size];
    std::memcpy(copy, text ? text : "", size);
    return copy;
}

}  // namespace

QvRoute* NewRoute(const char* fromName, const char* fromEvent, const char* toName, const char* toEvent)
{
    auto* route = new QvRoute;
    route->fromName = Copy(fromName);
    route->fromEvent = Copy(fromEvent);
    route->toName = Copy(toName);
    route->toEvent = Copy(toEvent);
    return route;
}

void FreeRoute(QvRoute* route)
{
    // Null is accepted, and the from and to nodes are left alone.
    if (!route)
        return;
    delete[] route->fromName;
    delete[] route->toName;
    delete[] route->fromEvent;
    delete[] route->toEvent;
    delete route;
}
