/*
 * Checks that a face bitmap holds at most one host bitmap: a second Create replaces the first,
 * Release deletes it, and a type that cannot be created leaves none. A local manager takes the
 * place of the global one for the test, and its bitmap count shows what is still alive.
 */
#include <gtest/gtest.h>

#include <string>

#include "FaceBitmap.h"
#include "bitmapmanager.h"
#include "moduleloader.h"

namespace {

// The face bitmap comes from the host's manager, whose storages the image modules publish.
TEST(FaceBitmap, CreateReplacesAndReleaseDeletes)
{
    ClassRegistry registry;
    ModuleLoader loader(registry);
    std::string error;
    ASSERT_NE(loader.Load(std::string(MODULE_DIR) + "/pixstore.so", error), nullptr) << error;
    BitmapManager* saved = TheManager;
    BitmapManager manager;
    manager.SetClassRegistry(&registry);
    TheManager = &manager;

    FaceBitmap face;
    face.description.SetWidth(64);
    face.description.SetHeight(64);
    face.description.SetType(BMM_TRUE_32);
    Bitmap* first = face.Create();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(face.bitmap, first);
    // The count of 1 after two Creates shows that the first bitmap was deleted.
    EXPECT_NE(face.Create(), nullptr);
    EXPECT_EQ(manager.BitmapCount(), 1);
    face.Release();
    EXPECT_EQ(face.bitmap, nullptr);
    EXPECT_EQ(manager.BitmapCount(), 0);
    // Releasing again, with nothing held, must be harmless.
    face.Release();

    face.description.SetType(99);
    EXPECT_EQ(face.Create(), nullptr);
    EXPECT_EQ(face.bitmap, nullptr);
    TheManager = saved;
}

}  // namespace
