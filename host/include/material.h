// The host's materials and maps: the standard material, the multi-material with its
// sub-materials, the bitmap texture with its UV generator, and the vertex-colour map.
//
// Stand-in choices:
// - The scene keeps every material and map: each one made lives until it is deleted or the
//   process ends, so a material a node no longer shows is never lost under another.
// - Channel 1 is the diffuse map channel; a standard material has 12 channels.
// - A UV generator's offsets, tiling and angle are plain values (no keys); the scene file keeps
//   them, and a value that is not finite refuses the file.
// - The material option flag (SetMaterialOption) is the two-sided flag.
// - A standard material's maps (one reference per channel) and a multi-material's sub-materials
//   (one reference per sub-material) are its references, so the scene file saves them as items.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "classid.h"
#include "color.h"
#include "hostapi.h"
#include "reference.h"
#include "superclass.h"
#include "timevalue.h"

constexpr SClass_ID MaterialSuperClass = 0xC00;

inline constexpr Class_ID StdMatClassID(0x2, 0);
inline constexpr Class_ID MultiMtlClassID(0x200, 0);
inline constexpr Class_ID BitmapTexClassID(0x240, 0);
inline constexpr Class_ID VertexColorMapClassID(0x934851, 0);

class HOST_API MtlBase : public ReferenceTarget {
public:
    MtlBase();
    ~MtlBase() override;
    void SetName(const char* text) { name = text ? text : ""; }
    const std::string& GetName() const { return name; }
    // The scene keeps it, whoever stops showing it.
    int AutoDelete() override { return 0; }

protected:
    IOResult SaveName(ISave* s);

private:
    std::string name;
    MtlBase* storedBefore = nullptr;  // the scene's store of materials, in the order made
    MtlBase* storedAfter = nullptr;
};

class HOST_API Texmap : public MtlBase {
public:
    SClass_ID SuperClassID() override { return TextureMapSuperClass; }
};

class HOST_API Mtl : public MtlBase {
public:
    SClass_ID SuperClassID() override { return MaterialSuperClass; }
    virtual int NumSubMtls() { return 0; }
    virtual Mtl* GetSubMtl(int) { return nullptr; }
};

class HOST_API StdMat : public Mtl {
public:
    static constexpr int kChannels = 12;

    Class_ID ClassID() override { return StdMatClassID; }
    void GetClassName(CStr& text) override { text = "Standard"; }
    int NumRefs() override { return kChannels; }
    RefTargetHandle GetReference(int i) override { return GetSubTexmap(i); }
    void SetReference(int i, RefTargetHandle target) override;
    IOResult Save(ISave* s) override;
    IOResult Load(ILoad* l) override;

    void SetMaterialOption(int flag) { option = flag; }
    int MaterialOption() const { return option; }
    void SetAmbientColour(const Color& c, TimeValue) { ambient = c; }
    void SetDiffuseColour(const Color& c, TimeValue) { diffuse = c; }
    void SetSpecularColour(const Color& c, TimeValue) { specular = c; }
    void SetShininess(float v, TimeValue) { shininess = v; }
    void SetShininessStrength(float v, TimeValue) { shininessStrength = v; }
    void SetOpacity(float v, TimeValue) { opacity = v; }
    void SetSelfIllumination(float v, TimeValue) { selfIllumination = v; }
    void SetMapChannelActive(int channel);
    void SetSubTexmap(int channel, Texmap* map);
    void SetTexmapAmount(int channel, float amount, TimeValue);
    void EnableMapChannel(int channel, int on);

    Color GetAmbient() const { return ambient; }
    Color GetDiffuse() const { return diffuse; }
    Color GetSpecular() const { return specular; }
    float GetShininess() const { return shininess; }
    float GetShininessStrength() const { return shininessStrength; }
    float GetOpacity() const { return opacity; }
    float GetSelfIllumination() const { return selfIllumination; }
    int ActiveChannel() const { return activeChannel; }
    Texmap* GetSubTexmap(int channel) const;
    float GetTexmapAmount(int channel) const;
    int MapChannelEnabled(int channel) const;

private:
    static bool Valid(int channel) { return channel >= 0 && channel < kChannels; }

    int option = 0;
    Color ambient{0.588f, 0.588f, 0.588f};
    Color diffuse{0.588f, 0.588f, 0.588f};
    Color specular{0.9f, 0.9f, 0.9f};
    float shininess = 0.1f;
    float shininessStrength = 0.0f;
    float opacity = 1.0f;
    float selfIllumination = 0.0f;
    int activeChannel = -1;
    // The map channels, made when one is first set: most materials have no map.
    struct Channels {
        Texmap* maps[kChannels] = {};
        float amounts[kChannels] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        int enabled[kChannels] = {};
    };
    Channels& MadeChannels();
    std::unique_ptr<Channels> channels;
};

class HOST_API MultiMtl : public Mtl {
public:
    Class_ID ClassID() override { return MultiMtlClassID; }
    void GetClassName(CStr& text) override { text = "Multi/Sub-Object"; }
    void SetSubMaterialCount(int n);
    void SetSubMaterial(int i, Mtl* material);
    int NumSubMtls() override { return static_cast<int>(subs.size()); }
    Mtl* GetSubMtl(int i) override;
    int NumRefs() override { return NumSubMtls(); }
    RefTargetHandle GetReference(int i) override { return GetSubMtl(i); }
    void SetReference(int i, RefTargetHandle target) override;
    IOResult Save(ISave* s) override;
    IOResult Load(ILoad* l) override;

private:
    std::vector<Mtl*> subs;
};

class HOST_API UVGen {
public:
    void SetUVMappingOption(int value) { mappingOption = value; }
    int UVMappingOption() const { return mappingOption; }
    // Bit 1 repeats in U, bit 2 in V.
    void SetUVTiling(int flags) { tiling = flags; }
    int UVTiling() const { return tiling; }
    // The map's placement: offsets and tiling in U and V, and its turn in radians.
    void SetUOffset(float v, TimeValue) { uOffset = v; }
    void SetVOffset(float v, TimeValue) { vOffset = v; }
    void SetUTiling(float v, TimeValue) { uTiling = v; }
    void SetVTiling(float v, TimeValue) { vTiling = v; }
    void SetAngle(float radians, TimeValue) { angle = radians; }
    float GetUOffset(TimeValue) const { return uOffset; }
    float GetVOffset(TimeValue) const { return vOffset; }
    float GetUTiling(TimeValue) const { return uTiling; }
    float GetVTiling(TimeValue) const { return vTiling; }
    float GetAngle(TimeValue) const { return angle; }

private:
    int mappingOption = 0;
    int tiling = 3;
    float uOffset = 0.0f, vOffset = 0.0f, uTiling = 1.0f, vTiling = 1.0f, angle = 0.0f;
};

class HOST_API BitmapTex : public Texmap {
public:
    Class_ID ClassID() override { return BitmapTexClassID; }
    void GetClassName(CStr& text) override { text = "Bitmap"; }
    IOResult Save(ISave* s) override;
    IOResult Load(ILoad* l) override;
    UVGen* GetUVGenerator() { return &uvGen; }
    void SetBitmapFileName(const char* text) { fileName = text ? text : ""; }
    const std::string& BitmapFileName() const { return fileName; }

private:
    UVGen uvGen;
    std::string fileName;
};

class HOST_API VertexColorMap : public Texmap {
public:
    Class_ID ClassID() override { return VertexColorMapClassID; }
    void GetClassName(CStr& text) override { text = "Vertex Color"; }
};

// Null when memory runs out.
HOST_API StdMat* NewDefaultStdMat();
HOST_API MultiMtl* NewDefaultMultiMtl();
HOST_API BitmapTex* NewDefaultBitmapTex();
