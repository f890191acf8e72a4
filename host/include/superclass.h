// Super-class codes: the kind of plug-in class, which decides the interface the host expects of
// its instances.
#pragma once

#include <cstdint>

// Fixes one distinct 32-bit constant per kind, which a class hands back from SuperClassID as
// WSMObject does; a new code must differ from these and from codes defined in other headers.
typedef uint32_t SClass_ID;

constexpr SClass_ID GeomObjectSuperClass = 0x10;
constexpr SClass_ID CameraSuperClass = 0x20;
constexpr SClass_ID LightSuperClass = 0x30;
constexpr SClass_ID ShapeSuperClass = 0x40;
constexpr SClass_ID HelperSuperClass = 0x50;
constexpr SClass_ID ReferenceRecordSuperClass = 0x100;
constexpr SClass_ID ObjectSpaceModifierSuperClass = 0x810;
// Reported by the warp object itself; its bindings on node stacks report WSMModifierSuperClass,
// 0x820, defined in simpleosmtowsm.h, so that value is taken although this list skips it.
constexpr SClass_ID SpaceWarpObjectSuperClass = 0x830;
constexpr SClass_ID SceneImportSuperClass = 0xA10;
constexpr SClass_ID SceneExportSuperClass = 0xA20;
constexpr SClass_ID BitmapStorageSuperClass = 0xB10;
constexpr SClass_ID BitmapIOSuperClass = 0xB30;
constexpr SClass_ID TextureMapSuperClass = 0xC10;
constexpr SClass_ID ImageFilterSuperClass = 0xE00;
constexpr SClass_ID FontLoaderSuperClass = 0x1000;
constexpr SClass_ID UtilitySuperClass = 0x1020;
constexpr SClass_ID SnapSuperClass = 0x1070;
