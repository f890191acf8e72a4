// A growable string with a 32-byte inline buffer for short texts.
#pragma once

class QvText {
public:
    QvText();
    explicit QvText(const char* s);
    ~QvText();
    QvText(const QvText& other);
    QvText& operator=(const QvText& other);

    void Assign(const char* s);
    void Append(const char* s);
    void Append(const char* s, int length);
    void Clear();
    void Reserve(int extra);
    int Equals(const char* s) const;
    int Differs(const char* s) const;
    int Length() const { return length; }
    const char* Text() const { return text; }
    bool IsInline() const { return text == inlineBuffer; }

    char* text;
    int capacity;

private:
    static constexpr int kInline = 32;
    void FreeHeap();
    int length = 0;
    char inlineBuffer[kInline];
};

// 1 when both names are null or empty, 0 when only one is, else 1 exactly when equal.
int NamesEqual(const char* a, const char* b);
