/*
 * Checks a VRML 1.0 text in two passes and keeps the first fault it meets. The header is compared,
 * the whole text is cut into tokens, and a recursive descent then walks them: Node reads one node
 * and calls itself for children, Field reads the values of one field by its Kind. What counts as
 * legal comes from the table in Nodes(), so a new node or field of an existing Kind needs just a
 * row there. The token list stays unchanged once the walk begins, which keeps the Token pointers
 * and references held during it valid. Fail records the fault in `error`, which ends the loops in
 * Run and Node.
 */
#include "vrmlcheck.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace {

// Multi: one value of `width` numbers or a bracketed list of them; Ints: a bracketed list of
// integers (or one).
enum class Kind { String, Float, Vec3, Rotation, Enum, Bool, Multi, Ints };

// One row of a node's field list. A Multi field of more than one number per value must give its
// width, since a row that leaves it out gets 1; the other kinds ignore it.
struct FieldType {
    const char* name;
    Kind kind;
    std::vector<std::string> values;  // of an enumeration
    int width = 1;                    // numbers per value of a Multi field
};

// Shared by MaterialBinding and NormalBinding. The table in Nodes() copies it on the first call,
// so it must be constructed before then.
const std::vector<std::string> kBindings = {"DEFAULT",  "OVERALL",          "PER_PART",   "PER_PART_INDEXED",
                                            "PER_FACE", "PER_FACE_INDEXED", "PER_VERTEX", "PER_VERTEX_INDEXED"};

// `children` decides what happens to a word that is no field of the node: true reads it as the
// start of a child node, false makes it a fault.
struct NodeType {
    const char* type;
    bool children;
    std::vector<FieldType> fields;
};

// Built on the first call and kept until the program ends, so Node can hold pointers to its rows.
const std::vector<NodeType>& Nodes() {
    static const std::vector<NodeType> nodes = {
        {"Separator", true, {}},
        {"LOD", true, {{"center", Kind::Vec3, {}}, {"range", Kind::Multi, {}, 1}}},
        {"WWWAnchor", true, {{"name", Kind::String, {}}, {"description", Kind::String, {}}}},
        {"WWWInline", false, {{"name", Kind::String, {}}, {"bboxSize", Kind::Vec3, {}}}},
        {"Info", false, {{"string", Kind::String, {}}}},
        {"ShapeHints",
         false,
         {{"vertexOrdering", Kind::Enum, {"UNKNOWN_ORDERING", "CLOCKWISE", "COUNTERCLOCKWISE"}},
          {"shapeType", Kind::Enum, {"UNKNOWN_SHAPE_TYPE", "SOLID"}},
          {"faceType", Kind::Enum, {"UNKNOWN_FACE_TYPE", "CONVEX"}},
          {"creaseAngle", Kind::Float, {}}}},
        {"Translation", false, {{"translation", Kind::Vec3, {}}}},
        {"Rotation", false, {{"rotation", Kind::Rotation, {}}}},
        {"Scale", false, {{"scaleFactor", Kind::Vec3, {}}}},
        {"Material",
         false,
         {{"ambientColor", Kind::Multi, {}, 3},
          {"diffuseColor", Kind::Multi, {}, 3},
          {"specularColor", Kind::Multi, {}, 3},
          {"emissiveColor", Kind::Multi, {}, 3},
          {"shininess", Kind::Multi, {}, 1},
          {"transparency", Kind::Multi, {}, 1}}},
        {"Texture2", false, {{"filename", Kind::String, {}}}},
        {"Texture2Transform",
         false,
         {{"translation", Kind::Multi, {}, 2}, {"rotation", Kind::Float, {}}, {"scaleFactor", Kind::Multi, {}, 2}}},
        {"MaterialBinding", false, {{"value", Kind::Enum, kBindings}}},
        {"NormalBinding", false, {{"value", Kind::Enum, kBindings}}},
        {"Coordinate3", false, {{"point", Kind::Multi, {}, 3}}},
        {"Normal", false, {{"vector", Kind::Multi, {}, 3}}},
        {"TextureCoordinate2", false, {{"point", Kind::Multi, {}, 2}}},
        {"IndexedFaceSet",
         false,
         {{"coordIndex", Kind::Ints, {}},
          {"textureCoordIndex", Kind::Ints, {}},
          {"materialIndex", Kind::Ints, {}},
          {"normalIndex", Kind::Ints, {}}}},
        {"Sphere", false, {{"radius", Kind::Float, {}}}},
        {"Cylinder", false, {{"radius", Kind::Float, {}}, {"height", Kind::Float, {}}}},
        {"Cone", false, {{"bottomRadius", Kind::Float, {}}, {"height", Kind::Float, {}}}},
        {"Cube", false, {{"width", Kind::Float, {}}, {"height", Kind::Float, {}}, {"depth", Kind::Float, {}}}},
        {"PerspectiveCamera",
         false,
         {{"position", Kind::Vec3, {}}, {"orientation", Kind::Rotation, {}}, {"heightAngle", Kind::Float, {}}}},
        {"PointLight",
         false,
         {{"on", Kind::Bool, {}},
          {"intensity", Kind::Float, {}},
          {"color", Kind::Vec3, {}},
          {"location", Kind::Vec3, {}}}},
        {"DirectionalLight",
         false,
         {{"on", Kind::Bool, {}},
          {"intensity", Kind::Float, {}},
          {"color", Kind::Vec3, {}},
          {"direction", Kind::Vec3, {}}}},
        {"SpotLight",
         false,
         {{"on", Kind::Bool, {}},
          {"intensity", Kind::Float, {}},
          {"color", Kind::Vec3, {}},
          {"location", Kind::Vec3, {}},
          {"direction", Kind::Vec3, {}},
          {"cutOffAngle", Kind::Float, {}},
          {"dropOffRate", Kind::Float, {}}}},
    };
    return nodes;
}

// `quoted` keeps the string "TRUE" or "}" apart from the bare word or brace with the same text.
// `line` is where the token starts, which for a string over several lines is the line of its
// opening quote.
struct Token {
    std::string text;
    bool quoted = false;
    int line = 0;
};

// Good for one Run: the tokens, DEF names and error are not cleared for a second one.
class Checker {
public:
    explicit Checker(const std::string& t) : text(t) {}

    std::string Run() {
        const std::string header = "#VRML V1.0 ascii\n";
        // The newline belongs to the header, so a first line ending in "\r\n" or followed by more
        // words is refused, as is a text shorter than the header.
        if (text.compare(0, header.size(), header) != 0) return "no VRML 1.0 header";
        pos = header.size();
        line = 2;
        if (!Tokenize()) return error;
        if (tokens.empty()) return "no nodes";
        while (at < tokens.size() && error.empty()) Node(0);
        return error;
    }

private:
    // Keeps the first fault and drops later ones, so a caller may add its own message after a
    // deeper method has failed without hiding the real cause. The constant false lets callers fail
    // and return in one statement.
    bool Fail(const std::string& what, int where) {
        if (error.empty()) error = "line " + std::to_string(where) + ": " + what;
        return false;
    }

    // Commas are skipped like blanks, so "1 2 3, 4 5 6" becomes six number tokens and the grouping
    // is lost; Field can later check just the count. A '#' comment is skipped up to its newline,
    // which is left for the next round to count.
    bool Tokenize() {
        while (pos < text.size()) {
            char c = text[pos];
            if (c == '\n') {
                ++line;
                ++pos;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == ',') {
                ++pos;
            } else if (c == '#') {
                while (pos < text.size() && text[pos] != '\n') ++pos;
            } else if (c == '{' || c == '}' || c == '[' || c == ']') {
                tokens.push_back({std::string(1, c), false, line});
                ++pos;
            } else if (c == '"') {
                // The token takes its line before the loop moves `line` on, so an unclosed string
                // is reported where it opens and not at the end of the file. The text is stored
                // without its outer quotes and with \" turned into a plain quote.
                Token t{"", true, line};
                for (++pos;; ++pos) {
                    if (pos >= text.size()) return Fail("string not closed", t.line);
                    char s = text[pos];
                    if (s == '"') break;
                    if (s == '\n') ++line;
                    // VRML 1.0 escapes the quote alone; any other backslash stands for itself.
                    if (s == '\\' && pos + 1 < text.size() && text[pos + 1] == '"') s = text[++pos];
                    t.text += s;
                }
                ++pos;
                tokens.push_back(t);
            } else {
                // A bare word runs to the next blank, comma, brace, bracket, quote or '#', so
                // "Cube{" gives the two tokens "Cube" and "{".
                Token t{"", false, line};
                while (pos < text.size() && !std::strchr(" \t\r\n,{}[]\"#", text[pos])) t.text += text[pos++];
                tokens.push_back(t);
            }
        }
        return true;
    }

    // Takes the next token, or records the end of the file and gives null. Tokenize has finished
    // by then, so `line` stands at the last line of the text.
    const Token* Next() {
        if (at >= tokens.size()) {
            Fail("unexpected end of file", line);
            return nullptr;
        }
        return &tokens[at++];
    }

    // The range test comes first, so a zero byte never reaches strchr, which would match it with
    // the terminator. The unsigned char makes bytes from 0x80 up count as large values, which the
    // same test refuses. "box_9" passes, "9box" and "a.b" do not.
    static bool LegalName(const std::string& name) {
        if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
        for (unsigned char c : name)
            if (c < 0x21 || c >= 0x7F || std::strchr("'\"\\{}+.,[]#()|", c)) return false;
        return true;
    }

    // Sets `ok` as well as returning it, so the loops in Field can stop on it.
    bool Number(bool& ok) {
        const Token* t = Next();
        if (!t) return ok = false;
        char* end = nullptr;
        double v = std::strtod(t->text.c_str(), &end);
        // strtod must use up the whole token: "1.5x" leaves `end` at the x. It also accepts "inf"
        // and "nan" and turns "1e999" into infinity, which is why the finite test is needed.
        if (t->quoted || t->text.empty() || *end || !std::isfinite(v))
            return ok = Fail("\"" + t->text + "\" is not a finite number", t->line);
        return ok = true;
    }

    // Starts with `at` just behind the field's name and on success leaves it behind the value.
    // `where` is the line of the name, used for faults that belong to no single token.
    bool Field(const FieldType& f, int where) {
        bool ok = true;
        switch (f.kind) {
        case Kind::String: {
            const Token* t = Next();
            // At the end of the file Next has already recorded its fault, so this message is then
            // dropped by Fail.
            if (!t || !t->quoted) return Fail(std::string(f.name) + " needs a quoted string", where);
            return true;
        }
        case Kind::Float:
            return Number(ok);
        case Kind::Vec3:
            for (int i = 0; i < 3 && ok; ++i) Number(ok);
            return ok;
        case Kind::Rotation:
            for (int i = 0; i < 4 && ok; ++i) Number(ok);
            return ok;
        case Kind::Bool: {
            const Token* t = Next();
            if (!t) return false;
            if ((t->text == "TRUE" || t->text == "FALSE") && !t->quoted) return true;
            return Fail("\"" + t->text + "\" is no value of " + f.name, t->line);
        }
        case Kind::Multi:
        case Kind::Ints: {
            const int width = f.kind == Kind::Multi ? f.width : 1;
            // Without a bracket exactly one value is read: three numbers for diffuseColor, one for
            // shininess.
            if (at >= tokens.size() || tokens[at].text != "[" || tokens[at].quoted) {
                for (int i = 0; i < width && ok; ++i) Number(ok);
                return ok;
            }
            ++at;
            int count = 0;
            while (ok && at < tokens.size() && !(tokens[at].text == "]" && !tokens[at].quoted)) {
                Number(ok);
                // The token at - 1 is the one Number has just taken. Number lets "1.5" and "1e3"
                // through, so the characters are searched here for anything but digits and minus
                // signs.
                if (ok && f.kind == Kind::Ints &&
                    tokens[at - 1].text.find_first_not_of("-0123456789") != std::string::npos)
                    return Fail(tokens[at - 1].text + " is not an integer", tokens[at - 1].line);
                ++count;
            }
            if (!ok) return false;
            if (at >= tokens.size()) return Fail(std::string(f.name) + ": \"]\" missing", where);
            ++at;
            // Seven numbers in a diffuseColor list leave 7 % 3 = 1 and fail; six make two colors.
            // An empty list gives 0 and passes.
            if (count % width != 0)
                return Fail(std::string(f.name) + ": values of " + std::to_string(width) + " numbers expected", where);
            return true;
        }
        case Kind::Enum: {
            const Token* t = Next();
            if (!t) return false;
            for (const std::string& v : f.values)
                if (t->text == v && !t->quoted) return true;
            return Fail("\"" + t->text + "\" is no value of " + f.name, t->line);
        }
        }
        return ok;
    }

    // Reads one node with an optional DEF name, from its first token through its closing brace. It
    // returns nothing, so callers learn of a fault from `error`.
    void Node(int depth) {
        const Token* t = Next();
        if (!t) return;
        if (t->text == "DEF") {
            const Token* name = Next();
            if (!name) return;
            if (name->quoted || !LegalName(name->text)) {
                Fail("illegal DEF name \"" + name->text + "\"", name->line);
                return;
            }
            // The set covers the whole file, so a name may not come back even in another branch of
            // the scene.
            if (!defNames.insert(name->text).second) {
                Fail("DEF name \"" + name->text + "\" given twice", name->line);
                return;
            }
            t = Next();
            if (!t) return;
        }
        const NodeType* known = nullptr;
        for (const NodeType& n : Nodes())
            if (t->text == n.type && !t->quoted) known = &n;
        if (!known) {
            Fail("unknown node type \"" + t->text + "\"", t->line);
            return;
        }
        const Token* open = Next();
        if (!open || open->text != "{" || open->quoted) {
            Fail("\"{\" expected after " + t->text, t->line);
            return;
        }
        // Local to this call, so a child may give the same field as its parent, while a second one
        // in the same node is a fault.
        std::set<std::string> given;
        // Testing `error` here also ends the loop after a child node has failed.
        while (error.empty()) {
            if (at >= tokens.size()) {
                Fail("\"}\" missing for " + t->text, t->line);
                return;
            }
            const Token& look = tokens[at];
            if (look.text == "}" && !look.quoted) {
                ++at;
                return;
            }
            const FieldType* field = nullptr;
            for (const FieldType& f : known->fields)
                if (look.text == f.name && !look.quoted) field = &f;
            // Fields are matched before children, so "range" in an LOD is read as its field and
            // never looked up as a node type.
            if (field) {
                ++at;
                if (!given.insert(field->name).second) {
                    Fail(std::string(field->name) + " given twice", look.line);
                    return;
                }
                if (!Field(*field, look.line)) return;
            } else if (known->children) {
                Node(depth + 1);
            } else {
                Fail("\"" + look.text + "\" is no field of " + known->type, look.line);
                return;
            }
        }
    }

    // A reference, not a copy: the caller's text must outlive the Checker.
    const std::string& text;
    size_t pos = 0;
    int line = 1;
    std::vector<Token> tokens;
    // Index of the next token to read; the walk moves it forward and never back.
    size_t at = 0;
    std::set<std::string> defNames;
    std::string error;
};

}  // namespace

std::string CheckVrml(const std::string& text) {
    return Checker(text).Run();
}
