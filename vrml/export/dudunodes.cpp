/*
 * Holds the table of extension node types and answers what a writer must know to open one: the row
 * of a base name, the spelling of the type in the file, and whether the field declaration goes
 * with it. DuduTypeName takes a row by reference, so the null that FindDuduNodeType gives for an
 * unknown name must be caught before the two are chained. The table is constant, and no state of
 * an export is kept here.
 */
#include "dudunodes.h"

#include <cstring>
#include <iterator>

namespace {

// The declaration lines as other readers know them (some without a space before the bracket).
const DuduNodeType kTypes[] = {
    {"AnimationStyle",
     "fields [ SFBool loop, SFBitMask splineUse, SFFloat tension, SFFloat continuity, SFFloat bias, "
     "SFFloat easeTo, SFFloat easeFrom, SFVec3f pivotOffset ]\n",
     false},
    {"PositionKey", "fields [ SFLong frame, SFVec3f translation ]\n", false},
    {"RotationKey", "fields [ SFLong frame, SFRotation rotation ]\n", false},
    {"ScaleKey", "fields [ SFLong frame, SFVec3f scale ]\n", false},
    {"ColorKey", "fields [ SFLong frame, SFColor color ]\n", false},
    {"HideKey", "fields [ SFLong frame] \n", false},
    {"AnimationFrames",
     "fields [ SFLong length, SFLong segmentStart, SFLong segmentEnd, SFLong current, SFFloat rate ]\n", false},
    {"MorphShape", "fields [ MFLong frame, MFString form ]\n", true},
    {"MorphForm", "fields [ ]\n", true},
    {"AimTarget", "fields [ SFString aimer ]\n", true},
    {"WWWAnchorPick", "fields [ SFString name, SFString description, SFEnum map ]\n", false},
    {"WWWAnchorProximityObject", "fields [ SFString name, SFEnum map, SFFloat distance ]\n", false},
    {"WWWAnchorProximityPoint", "fields [ SFString name, SFEnum map, SFVec3f point, SFFloat distance ]\n", false},
    {"WWWAnchorProximityBBox", "fields [ SFString name, SFEnum map, MFVec3f point, SFFloat distance ]\n", false},
    {"WWWAnchorLineOfSight", "fields [ SFString name, SFEnum map, SFFloat angle, SFFloat distance ]\n", false},
    {"WWWAnchorLineOfSightObject",
     "fields [ SFString name, SFEnum map, SFFloat sightAngle, SFVec3f vector, SFFloat vectorAngle, "
     "SFFloat distance ]\n",
     false},
    {"AnimateOnPick", "fields [ SFString objectname, SFString description, SFBool start ]\n", false},
    {"AnimateOnProximityObject", "fields [ SFString objectname, SFFloat distance, SFBool start]\n", false},
    {"AnimateOnProximityPoint", "fields [ SFString objectname, SFVec3f point, SFFloat distance, SFBool start]\n",
     false},
    {"AnimateOnProximityBBox", "fields [ SFString objectname, MFVec3f point, SFBool start]\n", false},
    {"AnimateOnLineOfSight", "fields [ SFString objectname, SFFloat angle, SFFloat distance, SFBool start ]\n", false},
    {"AnimateOnLineOfSightObject",
     "fields [ SFString objectname, SFFloat sightAngle, SFVec3f vector, SFFloat vectorAngle, SFFloat distance, "
     "SFBool start ]\n",
     false},
};

}  // namespace

// Compares whole base names, with case and without the suffix: "ScaleKey" finds its row,
// "scalekey" and "ScaleKey_brl_ext" do not. The result points into the constant table, so it stays
// valid and must not be freed. A null name matches no row.
const DuduNodeType* FindDuduNodeType(const char* base) {
    for (const DuduNodeType& t : kTypes)
        if (base && std::strcmp(t.base, base) == 0) return &t;
    return nullptr;
}

// PositionKey becomes PositionKey_brl_ext. The table leaves the suffix out, so lookups go by the
// short name.
std::string DuduTypeName(const DuduNodeType& type) {
    return std::string(type.base) + "_brl_ext";
}

// False just when both are zero; the VRML 1.0 dialect overrides a cleared field option.
bool WritesDeclaration(int vrml10Only, int writeFieldDecls) {
    return vrml10Only || writeFieldDecls;
}
