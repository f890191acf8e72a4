// A reader over a text in memory with the module's own node classes and the PROTO machinery,
// and a formatter that writes any field's value as the file would give it.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "qvbuiltins.h"
#include "qvfields.h"
#include "qvnodefactory.h"
#include "qvproto.h"
#include "readerfixture.h"

// Joins a reader, the shared node factory and a PROTO reader for tests that parse whole texts. A
// test calls Read, or OpenBuiltIn to drive the reader itself, then looks at root through First,
// Field and the formatters. ReadNext continues with the reader that is already open, so one of the
// other two must come first.
class BuiltInFixture : public ReaderFixture {
protected:
    static QvNodeFactory& Factory()
    {
        // Built on first use and kept for the whole run: the classes are registered once and each
        // test's reader points at the same factory.
        static QvNodeFactory factory = [] {
            QvNodeFactory f;
            RegisterBuiltInNodeClasses(f);
            return f;
        }();
        return factory;
    }

    void TearDown() override
    {
        // Same order as in Reset: protos was built on the reader, and the base class may take that
        // reader down.
        protos.reset();
        ReaderFixture::TearDown();
    }

    // The PROTO machinery goes before the reader it is installed on.
    void Reset()
    {
        protos.reset();
        ReaderFixture::Reset();
    }

    QvReader& OpenBuiltIn(const std::string& content)
    {
        // The old PROTO reader goes before Open can replace the reader under it. The new one is
        // made last, when the reader exists and has its factory.
        protos.reset();
        Open(content);
        reader->SetNodeFactory(&Factory());
        protos = std::make_unique<QvProtoReader>(*reader);
        return *reader;
    }

    int Read(const std::string& content)
    {
        OpenBuiltIn(content);
        return ReadVrmlFile(*reader, root);
    }

    // The next file of the same import, read with the same reader.
    int ReadNext(const std::string& content, QvNode*& next, const char* fileName = nullptr)
    {
        // SetInput gets a pointer and a length, so the text is kept in a member and outlives this
        // call. It stays valid until the next ReadNext overwrites it.
        next_ = content;
        reader->SetInput(next_.data(), next_.size());
        reader->currentFileName = fileName;
        // Cleared first, so a read that stores no node leaves null and not the caller's old
        // pointer.
        next = nullptr;
        return ReadVrmlFile(*reader, next);
    }

    // The node of a file with one node statement: a VRML 2.0 file wraps it in a Group.
    QvNode* First() const
    {
        // The version comes from the header, so this is meaningful after a read. For 2.0 the root
        // must not be null, because its "children" field is looked up through it.
        if (reader->version < 2.0f)
            return root;
        auto* top = dynamic_cast<QvMFNode*>(Field(root, "children"));
        return top && top->count > 0 ? top->values[0].node : nullptr;
    }

    // The field of that name in the node, or null.
    static QvFieldBase* Field(QvNode* node, const char* name)
    {
        return node->GetFieldData()->FindField(node, QvAtom::Intern(name));
    }

    static std::string Number(double v)
    {
        char text[64];
        // Six significant digits, enough for readable expectations: 1.57f prints as 1.57 and 3.0f
        // as 3. It is not exact.
        std::snprintf(text, sizeof text, "%g", v);
        return text;
    }

    static std::string Numbers(const float* v, int n)
    {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += (i ? " " : "") + Number(v[i]);
        return s;
    }

    template <class F, class One>
    static std::string List(const F& field, One one)
    {
        // The callback turns index i into text; an empty list gives "[]" and two values "[a, b]".
        std::string s = "[";
        for (int i = 0; i < field.count; ++i)
            s += (i ? ", " : "") + one(i);
        return s + "]";
    }

    static std::string EnumName(const QvSFEnum& field)
    {
        int n = 0;
        const int* values = nullptr;
        const QvAtom* names = nullptr;
        // The names belong to the node class and are found by enumType through the node that holds
        // the field, so container must be set.
        field.container->GetFieldData()->GetEnumValues(field.enumType, n, values, names);
        for (int i = 0; i < n; ++i)
            if (values[i] == field.value)
                return names[i].Text();
        // A value without a name, such as two mask bits combined to 5, prints as "?5".
        return "?" + std::to_string(field.value);
    }

    static std::string Text(QvFieldBase* f)
    {
        // Bit masks derive from QvSFEnum and are taken by this branch too.
        if (auto* e = dynamic_cast<QvSFEnum*>(f))
            return EnumName(*e);
        if (auto* b = dynamic_cast<QvSFBool*>(f))
            return b->value ? "TRUE" : "FALSE";
        if (auto* x = dynamic_cast<QvSFFloat*>(f))
            return Number(x->value);
        if (auto* x = dynamic_cast<QvSFTime*>(f))
            return Number(x->value);
        if (auto* x = dynamic_cast<QvSFLong*>(f))
            return std::to_string(x->value);
        if (auto* x = dynamic_cast<QvSFString*>(f))
            return "\"" + std::string(x->value.text) + "\"";
        if (auto* x = dynamic_cast<QvSFVec2f*>(f))
            return Numbers(x->value, 2);
        if (auto* x = dynamic_cast<QvSFVec3f*>(f))
            return Numbers(x->value, 3);
        if (auto* x = dynamic_cast<QvSFColor*>(f))
            return Numbers(x->value, 3);
        if (auto* x = dynamic_cast<QvSFRotation*>(f))
            return Numbers(x->value, 4);
        // The 16 floats lie row after row, so the address of the first one serves for the whole
        // matrix.
        if (auto* x = dynamic_cast<QvSFMatrix*>(f))
            return Numbers(&x->value[0][0], 16);
        // Width, height and components stand for the image; the pixels are left out.
        if (auto* x = dynamic_cast<QvSFImage*>(f))
            return std::to_string(x->width) + " " + std::to_string(x->height) + " " + std::to_string(x->components);
        if (auto* x = dynamic_cast<QvSFNode*>(f))
            return x->value.node ? "node" : "NULL";
        if (auto* x = dynamic_cast<QvMFString*>(f))
            return List(*x, [&](int i) { return "\"" + std::string(x->values[i].text) + "\""; });
        if (auto* x = dynamic_cast<QvMFLong*>(f))
            return List(*x, [&](int i) { return std::to_string(x->values[i]); });
        if (auto* x = dynamic_cast<QvMFFloat*>(f))
            return List(*x, [&](int i) { return Number(x->values[i]); });
        // Multi-value vectors are stored flat: point i of a 2D list starts at 2 * i, so count is
        // the number of points, not of floats.
        if (auto* x = dynamic_cast<QvMFVec2f*>(f))
            return List(*x, [&](int i) { return Numbers(x->values + 2 * i, 2); });
        if (auto* x = dynamic_cast<QvMFVec3f*>(f))
            return List(*x, [&](int i) { return Numbers(x->values + 3 * i, 3); });
        if (auto* x = dynamic_cast<QvMFColor*>(f))
            return List(*x, [&](int i) { return Numbers(x->values + 3 * i, 3); });
        if (auto* x = dynamic_cast<QvMFRotation*>(f))
            return List(*x, [&](int i) { return Numbers(x->values + 4 * i, 4); });
        if (auto* x = dynamic_cast<QvMFNode*>(f))
            return List(*x, [&](int i) { return std::string(x->values[i].node ? "node" : "NULL"); });
        return "?";
    }

    // Every field of the node in table order: "name value name value ...".
    static std::string AllFields(QvNode* node)
    {
        std::string s;
        QvFieldData* data = node->GetFieldData();
        for (int i = 0; i < data->FieldCount(); ++i)
            s += (i ? " " : "") + std::string(data->FieldName(i).Text()) + " " + Text(data->FieldObject(node, i));
        return s;
    }

    std::unique_ptr<QvProtoReader> protos;
    std::string next_;
};
