// A surface record: one material entry of a shape as the host material it becomes.
#pragma once

struct CySurface {
    double ambientFactor = 1.0;
    double diffuseFactor = 1.0;
    double shininess = 1.0;
    double phongExponent = 2.56;
    double transparency = 0.0;
    double ambient[3] = {0.2, 0.2, 0.2};
    double diffuse[3] = {0.8, 0.8, 0.8};
    double specular[3] = {0.0, 0.0, 0.0};
    int uvTiling = 0;  // 1: repeat in s, 2: repeat in t
    float selfIllumination = 0.0f;
};

// The builder's own default surface, entry "*DEFAULT*" of every surface table.
CySurface DefaultBuilderSurface();
