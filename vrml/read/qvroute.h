// One ROUTE statement: the names it gives until it is bound after its file, then the two nodes.
// A bound route belongs to its source node (Qv2Node::routes); an unbound one to the reader.
#pragma once

class QvNode;

struct QvRoute {
    QvNode* from = nullptr;
    QvNode* to = nullptr;
    char* fromName = nullptr;
    char* toName = nullptr;
    char* fromEvent = nullptr;
    char* toEvent = nullptr;
    int resolved = 0;
};

QvRoute* NewRoute(const char* fromName, const char* fromEvent, const char* toName, const char* toEvent);
// Frees the texts and the record.
void FreeRoute(QvRoute* route);
