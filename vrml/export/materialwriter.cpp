// The node's host material as a VRML Material and Texture2 (with Texture2Transform), and the
// URL of its bitmap texture.
#include <vector>

#include "duduexport.h"
#include "splitpath.h"
#include "vrmlstring.h"

namespace {

// No other map slot of a material is read, so a bitmap placed elsewhere leaves the node
// untextured.
constexpr int kDiffuseChannel = 1;

bool IsMulti(Mtl* m) {
    return m && m->ClassID() == MultiMtlClassID;
}

// The class test must come before the cast, which checks nothing itself. Null stands for an absent
// material as well as for one of another class.
StdMat* Standard(Mtl* m) {
    return m && m->ClassID() == StdMatClassID ? static_cast<StdMat*>(m) : nullptr;
}

// Needs a standard material, a bitmap in the diffuse slot and a file name, in that order, and
// gives null at the first one lacking.
BitmapTex* DiffuseBitmap(Mtl* m) {
    StdMat* s = Standard(m);
    Texmap* map = s ? s->GetSubTexmap(kDiffuseChannel) : nullptr;
    if (!map || map->ClassID() != BitmapTexClassID) return nullptr;
    auto* bitmap = static_cast<BitmapTex*>(map);
    return bitmap->BitmapFileName().empty() ? nullptr : bitmap;
}

Point3 AsPoint(const Color& c) {
    return Point3(c.r, c.g, c.b);
}

// Scales each channel byte to 0..1: 255 gives 1.0 and 51 gives 0.2.
Point3 WireColour(INode* node) {
    DWORD c = node->GetWireColor();
    return Point3(GetRValue(c) / 255.0f, GetGValue(c) / 255.0f, GetBValue(c) / 255.0f);
}

// The colours of one Material entry.
struct MaterialValues {
    Point3 ambient, diffuse, specular, emissive;
    float shininess = 0.2f, transparency = 0.0f;
};

MaterialValues ValuesOf(StdMat* s, INode* node) {
    MaterialValues v;
    // Without a standard material the wire colour serves as diffuse, while shininess and
    // transparency keep the defaults declared in the struct.
    if (!s) {
        v.ambient = Point3(0.2f, 0.2f, 0.2f);
        v.diffuse = WireColour(node);
        return v;
    }
    v.ambient = AsPoint(s->GetAmbient());
    v.diffuse = AsPoint(s->GetDiffuse());
    v.specular = AsPoint(s->GetSpecular());
    v.shininess = s->GetShininess();
    // VRML wants the complement of opacity: 0.75 becomes a transparency of 0.25.
    v.transparency = 1.0f - s->GetOpacity();
    // Glow is a share of the diffuse colour: diffuse 0.8, 0.4, 0 at self-illumination 0.5 emits
    // 0.4, 0.2, 0.
    if (s->GetSelfIllumination() > 0.0f) v.emissive = v.diffuse * s->GetSelfIllumination();
    return v;
}

}  // namespace

// Leaves url untouched when it returns false. A multi-material gives false, because DiffuseBitmap
// accepts only a standard one; its sub-materials have to be asked one by one. The bitmap's folder
// is dropped and only the file name kept.
bool DUDUExport::TextureReference(Mtl* material, std::string& url) {
    BitmapTex* bitmap = DiffuseBitmap(material);
    if (!bitmap) return false;
    CStr file;
    SplitPathFile(CStr(bitmap->BitmapFileName().c_str()), nullptr, &file);
    url = file.data();
    // A std::string must not be built from a null pointer, so a null prefix is read as empty.
    const std::string prefix = urlPrefix.data() ? urlPrefix.data() : "";
    // The slash is added only where it is lacking: "maps" and "maps/" both turn brick.jpg into
    // maps/brick.jpg.
    if (useUrlPrefix && !prefix.empty()) url = prefix + (prefix.back() == '/' ? "" : "/") + url;
    return true;
}

int DUDUExport::NodeHasTexture(INode* node) {
    std::string url;
    return TextureReference(node->GetNodeMaterial(), url) ? 1 : 0;
}

// Returns 1 when it wrote lists that each face must index, and 0 when one material covers all the
// faces written after it. A negative subIndex means the whole material; otherwise it picks one
// sub-material. The caller sets twoSided to 0 first, as some paths leave it alone.
int DUDUExport::WriteMaterial(INode* node, int& twoSided, int level, int subIndex) {
    Mtl* m = node->GetNodeMaterial();
    if (IsMulti(m) && m->NumSubMtls() > 0 && subIndex < 0) {
        // Per-face indices reach every sub-material, so each one gets its entry in the lists.
        std::vector<MaterialValues> values;
        bool emissive = false;
        for (int i = 0; i < m->NumSubMtls(); ++i) {
            // A missing or non-standard sub-material still adds an entry: entry i must belong to
            // sub-material i, since WriteMesh writes that number into materialIndex.
            StdMat* s = Standard(m->GetSubMtl(i));
            if (s && s->MaterialOption()) twoSided = 1;
            values.push_back(ValuesOf(s, node));
            emissive = emissive || (s && s->GetSelfIllumination() > 0.0f);
        }
        auto list = [&](const char* field, auto value) {
            Line(level + 1, "%s [", field);
            for (size_t i = 0; i < values.size(); ++i) {
                std::fputs(i ? ", " : " ", outFile);
                std::fputs(value(values[i]), outFile);
            }
            std::fputs(" ]\n", outFile);
        };
        Line(level, "Material {\n");
        list("ambientColor", [&](const MaterialValues& v) { return numbers.Triple(v.ambient); });
        list("diffuseColor", [&](const MaterialValues& v) { return numbers.Triple(v.diffuse); });
        list("specularColor", [&](const MaterialValues& v) { return numbers.Triple(v.specular); });
        if (emissive) list("emissiveColor", [&](const MaterialValues& v) { return numbers.Triple(v.emissive); });
        list("shininess", [&](const MaterialValues& v) { return numbers.Number(v.shininess); });
        list("transparency", [&](const MaterialValues& v) { return numbers.Number(v.transparency); });
        Line(level, "}\n");
        // In VRML 1.0 the current texture carries over to later shapes; an empty Texture2 clears
        // it.
        Line(level, "Texture2 {}\n");
        return 1;
    }
    if (IsMulti(m)) m = m->NumSubMtls() > 0 ? m->GetSubMtl(subIndex < 0 ? 0 : subIndex) : nullptr;
    StdMat* s = Standard(m);
    if (!s) {
        Line(level, "Material {\n");
        Line(level + 1, "diffuseColor %s\n", numbers.Triple(WireColour(node)));
        Line(level, "}\n");
        Line(level, "Texture2 {}\n");
        return 0;
    }
    twoSided = s->MaterialOption() ? 1 : 0;
    const MaterialValues v = ValuesOf(s, node);
    Line(level, "Material {\n");
    Line(level + 1, "ambientColor %s\n", numbers.Triple(v.ambient));
    Line(level + 1, "diffuseColor %s\n", numbers.Triple(v.diffuse));
    Line(level + 1, "specularColor %s\n", numbers.Triple(v.specular));
    Line(level + 1, "shininess %s\n", numbers.Number(v.shininess));
    Line(level + 1, "transparency %s\n", numbers.Number(v.transparency));
    if (s->GetSelfIllumination() > 0.0f) Line(level + 1, "emissiveColor %s\n", numbers.Triple(v.emissive));
    Line(level, "}\n");
    std::string url;
    if (!TextureReference(s, url)) {
        Line(level, "Texture2 {}\n");
        return 0;
    }
    Line(level, "Texture2 {\n");
    Line(level + 1, "filename \"%s\"\n", VrmlString(url.c_str()).c_str());
    Line(level, "}\n");
    // The bitmap cannot be null here, because TextureReference has just found it through the same
    // DiffuseBitmap call.
    const UVGen* uv = DiffuseBitmap(s)->GetUVGenerator();
    const float uOffset = uv->GetUOffset(startTime), vOffset = uv->GetVOffset(startTime);
    const float uTiling = uv->GetUTiling(startTime), vTiling = uv->GetVTiling(startTime);
    const float angle = uv->GetAngle(startTime);
    const bool offset = uOffset != 0.0f || vOffset != 0.0f, tiled = uTiling != 1.0f || vTiling != 1.0f;
    // An identity placement needs no node; below, a field is written only where it differs from
    // its default.
    if (!offset && !tiled && angle == 0.0f) return 0;
    Line(level, "Texture2Transform {\n");
    if (offset) Line(level + 1, "translation %s\n", numbers.Pair(uOffset, vOffset));
    if (angle != 0.0f) Line(level + 1, "rotation %s\n", numbers.Number(angle));
    if (tiled) Line(level + 1, "scaleFactor %s\n", numbers.Pair(uTiling, vTiling));
    Line(level, "}\n");
    return 0;
}
