// VRML files the benchmarks generate, shared by the reader's and the importer's.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

// VRML 2.0 with no white space between its tokens: n nested groups.
inline std::string NoWhiteSpaceFile(int n) {
    std::string text = "#VRML V2.0 utf8\nGroup{children[";
    for (int i = 0; i < n / 2; ++i) text += "Group{children[Group{}]}";
    return text + "]}";
}

// An n x n grid of quads as one indexed face set, about 70 bytes a quad.
inline std::string GridFile(int n, bool vrml2) {
    std::string points, indices;
    char number[96];
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) {
            std::snprintf(number, sizeof number, "%.4f %.4f %.4f,\n", x * 0.1, y * 0.1, (x * y % 17) * 0.01);
            points += number;
        }
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int a = y * (n + 1) + x;
            std::snprintf(number, sizeof number, "%d, %d, %d, %d, -1,\n", a, a + 1, a + n + 2, a + n + 1);
            indices += number;
        }
    if (!vrml2)
        return "#VRML V1.0 ascii\nSeparator {\nCoordinate3 { point [\n" + points +
               "] }\nIndexedFaceSet { coordIndex [\n" + indices + "] }\n}\n";
    return "#VRML V2.0 utf8\nGroup { children [ Shape { geometry IndexedFaceSet {\n coord Coordinate { point [\n" +
           points + "] }\n coordIndex [\n" + indices + "] } } ] }\n";
}

// n small shapes, each moved, coloured and a box of six quads, all under one DEF name.
inline std::string SmallShapesFile(int n, bool vrml2) {
    const char* points = "0 0 0, 1 0 0, 1 1 0, 0 1 0, 0 0 1, 1 0 1, 1 1 1, 0 1 1";
    const char* indices =
        "0, 3, 2, 1, -1, 4, 5, 6, 7, -1, 0, 1, 5, 4, -1, 1, 2, 6, 5, -1, 2, 3, 7, 6, -1, 3, 0, 4, 7, -1";
    std::string text = vrml2 ? "#VRML V2.0 utf8\nGroup { children [\n" : "#VRML V1.0 ascii\nSeparator {\n";
    char shape[640];
    for (int i = 0; i < n; ++i) {
        const double x = i % 50 * 2.0, y = i / 50 * 2.0, red = i % 7 / 7.0;
        if (vrml2)
            std::snprintf(shape, sizeof shape,
                          "DEF Box Transform { translation %g %g 0 children Shape {\n"
                          " appearance Appearance { material Material { diffuseColor %.3f 0.5 0.5 } }\n"
                          " geometry IndexedFaceSet { coord Coordinate { point [ %s ] } coordIndex [ %s ] } } }\n",
                          x, y, red, points, indices);
        else
            std::snprintf(shape, sizeof shape,
                          "DEF Box Separator { Translation { translation %g %g 0 }\n"
                          " Material { diffuseColor %.3f 0.5 0.5 }\n"
                          " Coordinate3 { point [ %s ] } IndexedFaceSet { coordIndex [ %s ] } }\n",
                          x, y, red, points, indices);
        text += shape;
    }
    return text + (vrml2 ? "] }\n" : "}\n");
}

// The counts of small shapes both benchmarks run, whose time grows linearly.
inline void SmallShapeCounts(benchmark::internal::Benchmark* b) {
    for (int n : {250, 1000, 2000, 4000, 8000}) b->Arg(n);
    b->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
}
