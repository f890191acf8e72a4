// The base of the panorama renders: a name, two values of the derived class's choosing and the
// owned child objects, which die in the reverse order of adding.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gvrpobject.h"

class GvRpNamedNode : public GvRpObject {
public:
    explicit GvRpNamedNode(const char* name);
    ~GvRpNamedNode() override;

    // Appends the object and returns it; a null object is not added and gives null.
    GvRpObject* AddChild(std::unique_ptr<GvRpObject> child);
    virtual bool Render() = 0;
    virtual bool Write() = 0;

    const std::optional<std::string>& Name() const { return name; }
    size_t ChildCount() const { return children.size(); }
    GvRpObject* FirstChild() const { return children.empty() ? nullptr : children.front().get(); }

protected:
    int32_t valueB = 0;
    int32_t valueA = 0;

private:
    std::vector<std::unique_ptr<GvRpObject>> children;
    std::optional<std::string> name;
};
