// A reader over a text in memory, with the module handle set, an import running and its log.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "qvnode.h"
#include "qvnodenames.h"
#include "qvreader.h"
#include "qvstatements.h"
#include "readerrors.h"
#include "resload.h"
#include "systemlog.h"
#include "testnodes.h"
#include "windows.h"

class ReaderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleInstance(GetModuleHandle(nullptr));
        BeginImportMessages(&log);
        SetImportFileName("main.wrl");
    }

    void TearDown() override
    {
        Reset();
        FreeNodeDictionaries();
        SetImportFileName(nullptr);
        BeginImportMessages(nullptr);
    }

    void Reset()
    {
        DestroyUnowned(root);
        root = nullptr;
        reader.reset();
    }

    QvReader& Open(const std::string& content)
    {
        Reset();
        text = content;
        reader = std::make_unique<QvReader>(nullptr, nullptr);
        reader->SetNodeFactory(&TestNodeFactory());
        reader->SetInput(text.data(), text.size());
        return *reader;
    }

    int ReadFile(const std::string& content)
    {
        Open(content);
        return ReadVrmlFile(*reader, root);
    }

    // The texts of the log's entries, in order.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> texts;
        for (const LogSysEntry& e : log.Entries())
            texts.push_back(e.text);
        return texts;
    }

    // The first entry's text without the "VRML read error: " prefix, or "" without entries.
    std::string FirstError() const
    {
        if (log.Entries().empty())
            return "";
        const std::string& t = log.Entries().front().text;
        const std::string prefix = "VRML read error: ";
        return t.rfind(prefix, 0) == 0 ? t.substr(prefix.size()) : t;
    }

    standin::SystemLog log;
    std::string text;
    std::unique_ptr<QvReader> reader;
    QvNode* root = nullptr;
};

inline const std::string kV1 = "#VRML V1.0 ascii\n";
inline const std::string kV2 = "#VRML V2.0 utf8\n";
