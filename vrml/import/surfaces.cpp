// Materials and textures: material entries become surface records in the builder's surface
// table, and surfaces become host standard materials, multi-materials and vertex-colour
// materials with bitmap textures.
#include <algorithm>
#include <string>

#include "interface.h"
#include "material.h"
#include "namemaker.h"
#include "qvnodes1.h"
#include "qvtext.h"
#include "scenebuilder.h"

// Converts material data in two steps that are joined by an index. The adding methods resolve each
// entry of a material, fill its gaps with fixed defaults, append the record to the builder's table
// and remember its index on the material node. The finding methods return that index or search the
// table by value, and the material methods build host materials from it. Indexes count from
// surfaceIndexBase, which is subtracted before the table is read. Surfaces must be added before
// they can be found; a failed search gives -1, which becomes a plain grey material.
CySurface DefaultBuilderSurface()
{
    CySurface s;
    s.ambientFactor = 0.8;
    s.diffuseFactor = 0.7;
    s.shininess = 1.0;
    s.phongExponent = 10.0;
    for (int k = 0; k < 3; ++k) {
        s.ambient[k] = 0.7;
        s.diffuse[k] = 0.7;
        s.specular[k] = 1.0;
    }
    return s;
}

namespace {

// The longest list decides the count and shorter lists fall back to entry 0: three diffuse colours
// with one shininess make three entries sharing that shininess. With all six lists empty the count
// is 0.
int EntryCount(const QvMaterial& m)
{
    return std::max({m.ambientColor.count, m.diffuseColor.count, m.specularColor.count, m.emissiveColor.count,
                     m.shininess.count, m.transparency.count});
}

// Entry i of a colour list, or entry 0 past its end.
const float* ColourAt(const QvMFColor& list, int i)
{
    // Colours lie flat, three floats each, so entry 2 starts at float 6. The list must not be
    // empty, because the fallback still points at entry 0.
    return list.values + 3 * (i < list.count ? i : 0);
}

// Falls back to entry 0 as ColourAt does, so callers check that the count is above 0 first.
float FloatAt(const QvMFFloat& list, int i)
{
    return list.values[i < list.count ? i : 0];
}

bool IsBlack(const float* c)
{
    return c[0] == 0.0f && c[1] == 0.0f && c[2] == 0.0f;
}

// Decides whether the emissive colour takes the place of the diffuse one. A missing diffuse list
// is enough; a diffuse list that is present must be a single black, with ambient at most 0.2 per
// channel and specular absent or a single black.
bool EmissiveOnly(const QvMaterial& m)
{
    if (m.emissiveColor.count == 0)
        return false;
    if (m.diffuseColor.count == 0)
        return true;
    if (m.diffuseColor.count != 1 || !IsBlack(m.diffuseColor.values))
        return false;
    const bool dimAmbient = m.ambientColor.count == 0 ||
                            (m.ambientColor.count == 1 && m.ambientColor.values[0] <= 0.2f &&
                             m.ambientColor.values[1] <= 0.2f && m.ambientColor.values[2] <= 0.2f);
    const bool noSpecular = m.specularColor.count == 0 || (m.specularColor.count == 1 && IsBlack(m.specularColor.values));
    return dimAmbient && noSpecular;
}

void SetColour(double* to, const float* from)
{
    for (int k = 0; k < 3; ++k)
        to[k] = from[k];
}

// The material's entry i into the surface; returns the self-illumination.
float SurfaceFromMaterial(int i, const QvMaterial* m, CySurface& s)
{
    // Without a material the colours and transparency stay as the caller passed them. The exponent
    // matches the formula at the end: 0.5 + 14.5 * 0.2 = 3.4.
    if (!m) {
        s.shininess = 0.2;
        s.phongExponent = 3.4;
        return 0.0f;
    }
    s.shininess = m->shininess.count > 0 ? FloatAt(m->shininess, i) : 0.2;
    s.transparency = m->transparency.count > 0 ? FloatAt(m->transparency, i) : 0.0;
    if (m->ambientColor.count > 0)
        SetColour(s.ambient, ColourAt(m->ambientColor, i));
    else
        s.ambient[0] = s.ambient[1] = s.ambient[2] = 0.2;
    float result = 0.0f;
    // Needs the ambient colour set above, because the self-illumination is the emissive share of
    // ambient plus emissive. Emissive 1 0 0 over the default ambient gives 1 / (0.6 + 1) = 0.625.
    // A black emissive skips the division, which could otherwise be 0 / 0.
    if (EmissiveOnly(*m)) {
        const float* e = ColourAt(m->emissiveColor, i);
        SetColour(s.diffuse, e);
        const double emissive = double(e[0]) + e[1] + e[2];
        if (emissive > 0.0)
            result = float(emissive / (s.ambient[0] + s.ambient[1] + s.ambient[2] + emissive));
    } else if (m->diffuseColor.count > 0) {
        SetColour(s.diffuse, ColourAt(m->diffuseColor, i));
    } else if (m->emissiveColor.count == 0) {
        s.diffuse[0] = s.diffuse[1] = s.diffuse[2] = 0.8;
    }
    if (m->specularColor.count > 0)
        SetColour(s.specular, ColourAt(m->specularColor, i));
    else
        s.specular[0] = s.specular[1] = s.specular[2] = 0.0;
    // Maps shininess 0 to 1 onto 0.5 to 15.
    s.phongExponent = 0.5 + 14.5 * s.shininess;
    return result;
}

bool SameColour(const double* a, const double* b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// Exact comparison works because both sides come from the same conversion in SurfaceFromMaterial.
// Tiling and self-illumination stay out of it, since FindSurface leaves both at their defaults in
// the surface it compares.
bool SurfacesEqual(const CySurface& a, const std::string& aTexture, const CySurface& b, const std::string& bTexture)
{
    return SameColour(a.diffuse, b.diffuse) && a.ambientFactor == b.ambientFactor &&
           a.diffuseFactor == b.diffuseFactor && a.shininess == b.shininess && a.phongExponent == b.phongExponent &&
           a.transparency == b.transparency && SameColour(a.ambient, b.ambient) && SameColour(a.specular, b.specular) &&
           NamesEqual(aTexture.c_str(), bTexture.c_str());
}

std::string TextureName(const QvTexture2* texture)
{
    return texture && texture->filename.value.Length() > 0 ? texture->filename.value.Text() : "";
}

Color ColourOf(const double* c, double factor = 1.0)
{
    return Color(float(c[0] * factor), float(c[1] * factor), float(c[2] * factor));
}

}  // namespace

// An image held in the node counts too if it is at least 1 by 1, whereas HasTextureFile accepts
// only a file name.
bool SceneBuilder::CountsAsTexture(const QvTexture2* t)
{
    return t && !(t->filename.value.Length() == 0 && (t->image.width < 1 || t->image.height < 1));
}

bool SceneBuilder::HasTextureFile(const QvTexture2* t)
{
    return t && t->filename.value.Length() > 0;
}

// surfaceIndexBase is kept, so the next surface added gets the base index again.
void SceneBuilder::ClearSurfaceTable()
{
    surfaces.clear();
}

int SceneBuilder::AddSurface(int entry, QvMaterial* material, QvTexture2* texture)
{
    SurfaceEntry e;
    if (texture) {
        // A wrap value of 0 means repeat. Repeat in both directions gives 3, and repeat in t alone
        // gives 2.
        e.surface.uvTiling = (texture->wrapS.value == 0 ? 1 : 0) | (texture->wrapT.value == 0 ? 2 : 0);
        e.textureName = TextureName(texture);
        e.hasTexture = !e.textureName.empty();
    }
    e.surface.selfIllumination = SurfaceFromMaterial(entry, material, e.surface);
    // An unnamed material leaves the name empty, which MaterialFromSurface replaces by "VMtl".
    e.name = material ? (material->defName.IsEmpty() ? "" : material->defName.Text()) : "NULL";
    // Taken before the push, while the size is still the new entry's position.
    const int index = surfaceIndexBase + static_cast<int>(surfaces.size());
    surfaces.push_back(std::move(e));
    return index;
}

// Returns 1 if at least one surface was added, else 0. A texture without a material gets one
// surface made from the defaults.
int SceneBuilder::AddMaterialSurfaces(std::vector<int>& list, QvMaterial* material, QvTexture2* texture)
{
    int result = 0;
    if (material) {
        const int n = EntryCount(*material);
        // The node keeps one array, so adding the same material again replaces the earlier
        // indexes.
        delete[] material->materialSurfaces;
        // With no entries the single element stays unset; FindSurface does not read it, because it
        // checks the entry against EntryCount first.
        material->materialSurfaces = new int[n > 0 ? n : 1];
        for (int j = 0; j < n; ++j) {
            const int index = AddSurface(j, material, texture);
            material->materialSurfaces[j] = index;
            list.push_back(index);
            result = 1;
        }
    } else if (texture) {
        list.push_back(AddSurface(0, nullptr, texture));
        result = 1;
    }
    return result;
}

int SceneBuilder::FindSurface(int entry, QvMaterial* material, QvTexture2* texture)
{
    // A remembered index wins without a look at the texture; the search by value serves materials
    // that have none.
    if (material && material->materialSurfaces && entry < EntryCount(*material) && material->materialSurfaces[entry] >= 0)
        return material->materialSurfaces[entry];
    CySurface s;
    SurfaceFromMaterial(entry, material, s);
    const std::string name = TextureName(texture);
    for (size_t i = 0; i < surfaces.size(); ++i)
        if (SurfacesEqual(s, name, surfaces[i].surface, surfaces[i].textureName))
            return surfaceIndexBase + static_cast<int>(i);
    return -1;
}

// Leaves one index per entry in materialEntrySurfaces, in entry order, with -1 where no surface
// matches. A null material leaves the list empty.
void SceneBuilder::FindMaterialSurfaces(QvMaterial* material, QvTexture2* texture)
{
    materialEntrySurfaces.clear();
    if (!material)
        return;
    const int n = EntryCount(*material);
    for (int i = 0; i < n; ++i)
        materialEntrySurfaces.push_back(FindSurface(i, material, texture));
}

// The pointer leads into the table itself, so it must not be kept across ClearSurfaceTable.
const CySurface* SceneBuilder::SurfaceAt(int index) const
{
    const int i = index - surfaceIndexBase;
    return i >= 0 && i < static_cast<int>(surfaces.size()) ? &surfaces[i].surface : nullptr;
}

Mtl* SceneBuilder::MaterialFromSurface(int index, int option, int uvMappingOption)
{
    StdMat* m = NewDefaultStdMat();
    if (!m)
        return nullptr;
    m->SetMaterialOption(option);
    // MakeNameUnique changes the name in place; without a name maker the base name is used as it
    // is.
    auto uniqueName = [this](const char* base) {
        CStr name(base);
        if (nameMaker)
            nameMaker->MakeNameUnique(name);
        return name;
    };
    if (index < 0) {
        m->SetAmbientColour(Color(0.16f, 0.16f, 0.16f), 0);
        m->SetDiffuseColour(Color(0.8f, 0.8f, 0.8f), 0);
        m->SetSpecularColour(Color(0.0f, 0.0f, 0.0f), 0);
        m->SetShininess(0.2f, 0);
        m->SetShininessStrength(0.2f, 0);
        // Opaque: an opacity of 0 would make the default material invisible.
        m->SetOpacity(1.0f, 0);
        m->SetName(uniqueName("VMtl"));
        return m;
    }
    const int i = index - surfaceIndexBase;
    // An index outside the table gives the host's default material with only the option set.
    if (i < 0 || i >= static_cast<int>(surfaces.size()))
        return m;
    const SurfaceEntry& e = surfaces[i];
    const CySurface& s = e.surface;
    m->SetName(uniqueName(e.name.empty() ? "VMtl" : e.name.c_str()));
    m->SetAmbientColour(ColourOf(s.ambient, s.ambientFactor), 0);
    m->SetDiffuseColour(ColourOf(s.diffuse, s.diffuseFactor), 0);
    m->SetSpecularColour(ColourOf(s.specular), 0);
    m->SetShininess(float(s.shininess), 0);
    // Scales the exponent down to a strength: 3.4 becomes 0.017, and the cap of 1 is reached from
    // 200 on.
    m->SetShininessStrength(float(std::min(s.phongExponent * 0.005, 1.0)), 0);
    m->SetOpacity(float(1.0 - s.transparency), 0);
    m->SetSelfIllumination(s.selfIllumination, 0);
    // The bitmap goes into map slot 1 at full amount. If it can't be created, the material is
    // still returned with its colours.
    if (!e.textureName.empty()) {
        if (BitmapTex* map = NewDefaultBitmapTex()) {
            m->SetMapChannelActive(1);
            map->SetBitmapFileName(e.textureName.c_str());
            map->GetUVGenerator()->SetUVMappingOption(uvMappingOption);
            map->GetUVGenerator()->SetUVTiling(s.uvTiling & 3);
            m->SetSubTexmap(1, map);
            m->SetTexmapAmount(1, 1.0f, 0);
            m->EnableMapChannel(1, 1);
        }
    }
    return m;
}

Mtl* SceneBuilder::MaterialForSurfaces(const std::vector<int>& list, int option)
{
    if (list.empty()) {
        StdMat* m = NewDefaultStdMat();
        if (m)
            m->SetMaterialOption(option);
        return m;
    }
    if (list.size() == 1)
        return MaterialFromSurface(list[0], option, 0);
    MultiMtl* multi = NewDefaultMultiMtl();
    if (!multi)
        return nullptr;
    CStr name("VMMtl");
    if (nameMaker)
        nameMaker->MakeNameUnique(name);
    multi->SetName(name);
    multi->SetSubMaterialCount(static_cast<int>(list.size()));
    // Sub-material i belongs to list[i]. One that can't be made leaves its slot alone and does not
    // shift the later ones.
    for (size_t i = 0; i < list.size(); ++i)
        if (Mtl* sub = MaterialFromSurface(list[i], option, 0))
            multi->SetSubMaterial(static_cast<int>(i), sub);
    return multi;
}

Mtl* SceneBuilder::VertexColourMaterial(int option)
{
    StdMat* m = NewDefaultStdMat();
    if (!m)
        return nullptr;
    // The dynamic_cast yields null for a null instance as well as for an object that is no Texmap,
    // so one check below covers both.
    auto* map = mainInterface ? dynamic_cast<Texmap*>(static_cast<Animatable*>(
                                    mainInterface->CreateInstance(TextureMapSuperClass, VertexColorMapClassID)))
                              : nullptr;
    // The material already exists here, so it has to be deleted before giving up.
    if (!map) {
        m->DeleteThis();
        return nullptr;
    }
    m->SetMaterialOption(option);
    CStr name("VVCMtl");
    if (nameMaker)
        nameMaker->MakeNameUnique(name);
    m->SetName(name);
    m->SetSubTexmap(1, map);
    m->SetTexmapAmount(1, 1.0f, 0);
    m->EnableMapChannel(1, 1);
    return m;
}
