/*
 * Keeps the event routes of VRML 2.0 nodes and handles two special cases, unknown nodes and colour
 * lookup. Routes wait in two queues created on demand, one for those leaving the node and one for
 * those put off, and are handed out first in, first out.
 */
#include "qv2node.h"

#include <new>

#include "qv2nodes.h"
#include "qvreader.h"
#include "qvroute.h"

namespace {

void FreeRoutes(CyDQueue& queue) {
    while (queue.count > 0) FreeRoute(static_cast<QvRoute*>(queue.PopFront()));
}

}  // namespace

Qv2Node::Qv2Node(QvNodeClass* cls, int kind) : QvNode(cls) {
    statusFlags = kind;
}

struct Qv2Node::RouteQueues : QvArenaObject {
    CyDQueue leaving;
    CyDQueue deferred;
};

// The queues free only their links, so the routes themselves must be freed first.
Qv2Node::~Qv2Node() {
    if (!routeQueues) return;
    FreeRoutes(routeQueues->leaving);
    FreeRoutes(routeQueues->deferred);
    delete routeQueues;
}

void Qv2Node::OnRoutedEvent(double) {}

int Qv2Node::AddRoute(QvRoute* route) {
    if (!routeQueues && !(routeQueues = new (std::nothrow) RouteQueues)) return 0;
    return routeQueues->leaving.PushBack(route);
}

int Qv2Node::DeferRoute(QvRoute* route) {
    if (!routeQueues && !(routeQueues = new (std::nothrow) RouteQueues)) return 0;
    return routeQueues->deferred.PushBack(route);
}

// The caller takes over the route, which the destructor no longer sees.
QvRoute* Qv2Node::TakeRoute() {
    return routeQueues ? static_cast<QvRoute*>(routeQueues->leaving.PopFront()) : nullptr;
}

QvRoute* Qv2Node::TakeDeferredRoute() {
    return routeQueues ? static_cast<QvRoute*>(routeQueues->deferred.PopFront()) : nullptr;
}

// A node without queues answers with one shared empty queue, so callers need no null test.
const CyDQueue& Qv2Node::Routes() const {
    static const CyDQueue none;
    return routeQueues ? routeQueues->leaving : none;
}

QvNodeClass Qv2Unknown::nodeClass{"Unknown", MakeNode<Qv2Unknown>};

Qv2Unknown::Qv2Unknown() : Qv2Node(&nodeClass, KIND_CHILD) {}

// Skips what is left of the body and leaves its '}' for the statement reader.
int Qv2Unknown::ReadInstance(QvReader& reader) {
    if (!reader.SkipUntil('}')) return 0;
    reader.PutBack('}');
    return 1;
}

// Comparing the class record's address is what makes each static_cast valid.
QvMFColor* ColorNodeValues(QvNode* node) {
    if (!node) return nullptr;
    QvNodeClass* cls = node->NodeClass();
    if (cls == &Qv2Color::nodeClass) return &static_cast<Qv2Color*>(node)->color;
    if (cls == &Qv2MFColorVar::nodeClass) return &static_cast<Qv2MFColorVar*>(node)->color;
    if (cls == &Qv2MFColorGate::nodeClass) return &static_cast<Qv2MFColorGate*>(node)->color;
    return nullptr;
}
