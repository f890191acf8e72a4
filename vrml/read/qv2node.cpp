#include "qv2node.h"

#include "qv2nodes.h"
#include "qvreader.h"
#include "qvroute.h"

namespace {

void FreeRoutes(CyDQueue& queue)
{
    while (queue.count > 0)
        FreeRoute(static_cast<QvRoute*>(queue.PopFront()));
}

}  // namespace

Qv2Node::Qv2Node(QvNodeClass* cls, int kind) : QvNode(cls)
{
    statusFlags = kind;
}

Qv2Node::~Qv2Node()
{
    FreeRoutes(routes);
    FreeRoutes(deferredRoutes);
}

void Qv2Node::OnRoutedEvent(double) {}

int Qv2Node::AddRoute(QvRoute* route)
{
    return routes.PushBack(route);
}

int Qv2Node::DeferRoute(QvRoute* route)
{
    return deferredRoutes.PushBack(route);
}

QvNodeClass Qv2Unknown::nodeClass{"Unknown", MakeNode<Qv2Unknown>};

Qv2Unknown::Qv2Unknown() : Qv2Node(&nodeClass, KIND_CHILD) {}

// Skips what is left of the body and leaves its '}' for the statement reader.
int Qv2Unknown::ReadInstance(QvReader& reader)
{
    if (!reader.SkipUntil('}'))
        return 0;
    reader.PutBack('}');
    return 1;
}

QvMFColor* ColorNodeValues(QvNode* node)
{
    if (!node)
        return nullptr;
    QvNodeClass* cls = node->NodeClass();
    if (cls == &Qv2Color::nodeClass)
        return &static_cast<Qv2Color*>(node)->color;
    if (cls == &Qv2MFColorVar::nodeClass)
        return &static_cast<Qv2MFColorVar*>(node)->color;
    if (cls == &Qv2MFColorGate::nodeClass)
        return &static_cast<Qv2MFColorGate*>(node)->color;
    return nullptr;
}
