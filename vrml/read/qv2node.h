// The base of every VRML 2.0 node class: the node kind in statusFlags, the routes that leave the
// node, the routes that wait until it is converted, and the host node its conversion made.
// Qv2Interpolator takes a TimeSensor's cycle interval, Qv2Texture holds the fields the texture
// nodes share, and Qv2Unknown stands for an EXTERNPROTO instance or a PROTO instance that
// yields no node.
#pragma once

#include "dqueue.h"
#include "qvfields.h"
#include "qvnode.h"

class INode;
struct QvRoute;

// Node kinds of VRML 2.0 classes (statusFlags).
enum Qv2NodeKind {
    KIND_CHILD = 0x1,
    KIND_APPEARANCE = 0x2,
    KIND_MATERIAL = 0x4,
    KIND_TEXTURE = 0x8,
    KIND_TEXTURE_TRANSFORM = 0x10,
    KIND_MEDIA = 0x20,
    KIND_GEOMETRY = 0x40,
    KIND_COLOR = 0x80,
    KIND_COORDINATE = 0x100,
    KIND_NORMAL = 0x200,
    KIND_TEXTURE_COORDINATE = 0x400,
    KIND_FONT_STYLE = 0x800,
    KIND_COLOR_VAR = 0x2000,
    KIND_COLOR_GATE = 0x4000,
};

class Qv2Node : public QvNode {
public:
    // Destroys the routes still in either queue: a consumer takes a route out before freeing it.
    ~Qv2Node() override;

    virtual void OnRoutedEvent(double cycleInterval);

    int AddRoute(QvRoute* route);
    int DeferRoute(QvRoute* route);
    // The first route of the queue, taken out of it; null when the queue is empty.
    QvRoute* TakeRoute();
    QvRoute* TakeDeferredRoute();
    // The routes that leave the node, in the order they were added.
    const CyDQueue& Routes() const;

    int routeTarget = 0;  // first, in the padding after the node's own members
    INode* hostNode = nullptr;

protected:
    Qv2Node(QvNodeClass* cls, int kind);

private:
    // Both queues, made with the node's first route: most nodes have none.
    struct RouteQueues;
    RouteQueues* routeQueues = nullptr;
};

class Qv2Interpolator : public Qv2Node {
public:
    double cycleInterval = 0.0;

protected:
    using Qv2Node::Qv2Node;
};

class Qv2Texture : public Qv2Node {
public:
    QvSFBool repeatS;
    QvSFBool repeatT;
    int textureKind = 0;

protected:
    using Qv2Node::Qv2Node;
};

class Qv2Unknown : public Qv2Node {
public:
    Qv2Unknown();
    int ReadInstance(QvReader& reader) override;
    static QvNodeClass nodeClass;
};

// The colour values of a colour node (Color, MFColorVar, MFColorGate), or null for any other
// node: the colour element of the builder takes nothing else.
QvMFColor* ColorNodeValues(QvNode* node);
