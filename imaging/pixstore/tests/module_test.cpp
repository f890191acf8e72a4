/*
 * Loads the built module from MODULE_DIR and has a BitmapManager create, fill and read a bitmap of
 * each storage type.
 */
#include <gtest/gtest.h>

#include <string>

#include "bitmapmanager.h"
#include "moduleloader.h"

namespace {

TEST(PixstoreModule, GivesTheHostItsStoragesThroughTheLoader)
{
    // Declared first so that it is destroyed last, after the loader and the manager that were
    // given it.
    ClassRegistry registry;
    ModuleLoader loader(registry);
    std::string error;
    const LoadedModule* module = loader.Load(std::string(MODULE_DIR) + "/pixstore.so", error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_EQ(module->description, "Standard bitmap storages (Brontal)");
    EXPECT_EQ(module->classes.size(), 7u);

    BitmapManager manager;
    manager.SetClassRegistry(&registry);
    for (int type = 1; type <= 7; ++type) {
        BitmapInfo info;
        info.SetWidth(9);
        info.SetHeight(4);
        info.SetType(type);
        info.SetFlag(BMM_FLAG_ALPHA);
        Bitmap* bitmap = manager.Create(&info);
        ASSERT_NE(bitmap, nullptr) << type;
        const BMM_Color_48 white{0xFFFF, 0xFFFF, 0xFFFF};
        // Type 2 is paletted and needs a white entry for Fill to find.
        bitmap->Storage()->WritePalette(5, 1, &white);
        EXPECT_EQ(bitmap->Fill(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF), 1) << type;
        BMM_Color_64 p;
        ASSERT_EQ(bitmap->GetPixels(8, 3, 1, &p), 1) << type;
        // 0xF800 is full white in five bits, 31 << 11, the coarsest colour here above one bit.
        EXPECT_GE(p.r, 0xF800) << type;
        bitmap->DeleteThis();
    }
    EXPECT_EQ(manager.BitmapCount(), 0);
}

}  // namespace
