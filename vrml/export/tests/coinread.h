// Reads an exported file with Coin3D, a VRML 1.0 reader that shares no code with ours: the read
// errors and warnings it posts, and every node of the scene graph in traversal order with its
// DEF name, its field values as Coin writes them, the matrix it accumulates and, for shapes, the
// triangles Coin makes of it with each triangle's diffuse colour.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

struct CoinNode {
    std::string type;  // Coin's class name without "So": "Separator", "Cube" ...
    std::string name;  // DEF name, empty without one
    std::map<std::string, std::string> fields;
    // Row vectors, translation in the last row: for a group the matrix at the end of its
    // children (the frame its contents sit in), for any other node the one in force at it.
    std::array<std::array<float, 4>, 4> frame{};
    int parent = -1;  // index of the enclosing group
    std::vector<std::string> children;  // a group's children's DEF names, in order
    // Cameras: the viewing direction; lights: the direction and the location; in the world.
    std::array<float, 3> direction{};
    std::array<float, 3> location{};
    int triangles = 0;
    std::vector<std::array<float, 3>> colours;  // per triangle, the diffuse colour of its first corner
};

struct CoinRead {
    bool read = false;  // a scene graph came back
    std::vector<std::string> errors;
    // Texture files Coin could not open (it reports each as a read error and reads on): the
    // names as it took them from the file.
    std::vector<std::string> missingTextures;
    std::vector<std::string> warnings;
    std::vector<CoinNode> nodes;

    // The first node of that DEF name, null when none.
    const CoinNode* Named(const std::string& name) const;
    // Every node of the type, in order.
    std::vector<const CoinNode*> OfType(const std::string& type) const;
    // The triangles of the shapes inside the node at index (itself included).
    int TrianglesBelow(int index) const;
    // The Separators inside the file's first node (nodes[0]), one line each, indented by two
    // spaces per Separator they are nested in: its DEF name (empty without one).
    std::string Separators() const;
};

CoinRead ReadWithCoin(const std::string& path);
