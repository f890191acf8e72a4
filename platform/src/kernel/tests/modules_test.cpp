/*
 * Loads a small test module through the Windows-style loader calls and compares the results with
 * what dlfcn and the file system report. Its exports are fetched by name and tell how often it was
 * attached and with which instance. Load counts are shared by the whole process, so a test that
 * loads the module also releases it, and the checks for an unloaded module depend on that.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <climits>
#include <string>
#include <thread>

#include "headless.h"
#include "windows.h"

namespace {

// The detach callback is a plain function pointer with no context argument, so its result has to
// go through a global.
HINSTANCE detachedInstance = nullptr;
void observeDetach(HINSTANCE instance)
{
    detachedInstance = instance;
}

// Casts by way of a plain void function pointer type; a null from GetProcAddress stays null, so
// callers can test the result.
template <class Function>
Function proc(HMODULE module, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

TEST(Modules, LoadLibraryRunsDllMainOnceAndGivesTheLoadAddress)
{
    HMODULE module = LoadLibrary(TEST_MODULE);
    ASSERT_NE(module, nullptr) << headless::LastLoaderMessage();

    auto attaches = proc<int (*)()>(module, "TestModuleAttaches");
    auto instance = proc<HINSTANCE (*)()>(module, "TestModuleInstance");
    ASSERT_NE(attaches, nullptr);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance(), module);

    Dl_info info;
    // dladdr finds the image that holds the function, which gives a second source for the load
    // address. The ELF signature at that address shows that the handle points to the start of the
    // image.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(attaches), &info), 0);
    EXPECT_EQ(info.dli_fbase, static_cast<void*>(module));
    EXPECT_EQ(std::string(static_cast<const char*>(info.dli_fbase), 4), "\177ELF");

    // The second load returns the same handle without another attach, but adds a reference, so two
    // FreeLibrary calls are needed below.
    EXPECT_EQ(LoadLibrary(TEST_MODULE), module);
    EXPECT_EQ(attaches(), 1);

    detachedInstance = nullptr;
    // The observer must be installed while the module is still loaded, because the call runs code
    // inside it.
    proc<void (*)(void (*)(HINSTANCE))>(module, "TestModuleObserveDetach")(observeDetach);
    EXPECT_TRUE(FreeLibrary(module));
    // One reference is left, so no detach has happened yet; the next release triggers it.
    EXPECT_EQ(detachedInstance, nullptr);
    EXPECT_EQ(GetModuleHandle("platform_test_module.so"), module);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(detachedInstance, module);
    EXPECT_EQ(GetModuleHandle("platform_test_module.so"), nullptr);
    EXPECT_FALSE(FreeLibrary(module));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(Modules, RefusedAttachClosesTheModule)
{
    // The variable is set just around the load, since other tests in this process load the same
    // module and need the attach to succeed.
    setenv("PLATFORM_TEST_REFUSE_ATTACH", "1", 1);
    HMODULE module = LoadLibrary(TEST_MODULE);
    unsetenv("PLATFORM_TEST_REFUSE_ATTACH");
    EXPECT_EQ(module, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
    EXPECT_EQ(GetModuleHandle("platform_test_module"), nullptr);
}

TEST(Modules, MissingModuleAndSymbolFail)
{
    SetLastError(0);
    EXPECT_EQ(LoadLibrary("/nonexistent/folder/none.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_FALSE(headless::LastLoaderMessage().empty());
    EXPECT_EQ(LoadLibrary(nullptr), nullptr);

    HMODULE module = LoadLibrary(TEST_MODULE);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(GetProcAddress(module, "NoSuchExport"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    // A symbol of the platform, which the module links, is not the module's own.
    EXPECT_EQ(GetProcAddress(module, "LoadLibrary"), nullptr);
    EXPECT_TRUE(FreeLibrary(module));
}

TEST(Modules, NamesAndFileNames)
{
    HMODULE module = LoadLibrary(TEST_MODULE);
    ASSERT_NE(module, nullptr);
    char realPath[PATH_MAX];
    // Resolves links and relative parts first, because GetModuleFileName is expected to give the
    // resolved path.
    ASSERT_NE(realpath(TEST_MODULE, realPath), nullptr);

    char name[MAX_PATH];
    DWORD length = GetModuleFileName(module, name, sizeof(name));
    EXPECT_EQ(std::string(name), realPath);
    EXPECT_EQ(length, std::string(realPath).size());

    // Truncation: size-1 characters and a null, the result is the size.
    char small[8];
    EXPECT_EQ(GetModuleFileName(module, small, sizeof(small)), 8u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::string(small), std::string(realPath).substr(0, 7));

    // Lookup ignores case, accepts a name without its extension, and lets .dll stand for .so.
    for (const char* query : {"platform_test_module.so", "PLATFORM_TEST_MODULE.SO",
                              "Platform_Test_Module", "platform_test_module.dll"})
        EXPECT_EQ(GetModuleHandle(query), module) << query;
    EXPECT_EQ(GetModuleHandle(realPath), module);
    EXPECT_EQ(GetModuleHandle("other_module"), nullptr);

    EXPECT_NE(GetModuleHandle(nullptr), nullptr);
    // A null name means the program itself, which must differ from the loaded module.
    EXPECT_NE(GetModuleHandle(nullptr), module);
    ASSERT_GT(GetModuleFileName(nullptr, name, sizeof(name)), 0u);
    EXPECT_NE(std::string(name).find("platform_kernel_tests"), std::string::npos);
    EXPECT_EQ(GetModuleFileName(reinterpret_cast<HMODULE>(0x1000), name, sizeof(name)), 0u);
    EXPECT_TRUE(FreeLibrary(module));
}

TEST(Modules, LastErrorIsPerThread)
{
    SetLastError(1234);
    DWORD seen = 0;
    std::thread other([&seen] {
        seen = GetLastError();
        SetLastError(99);
    });
    other.join();
    // A new thread starts with error 0 rather than inheriting 1234, and its 99 must not reach this
    // thread.
    EXPECT_EQ(seen, 0u);
    EXPECT_EQ(GetLastError(), 1234u);
}

}  // namespace
