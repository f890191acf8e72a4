// The resource compiler: turns one module's .rc file into a C++ source that registers the
// module's resources at static initialisation.
//
//   platform_rc <file.rc> -o <out.cpp> [-d <depfile>] [-I <folder>]...
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "rc_error.h"
#include "rc_parser.h"
#include "rc_preprocessor.h"
#include "rc_symbols.h"
#include "rc_writer.h"

namespace {

std::string escapeMake(const std::string& path)
{
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#')
            out += '\\';
        if (c == '$')
            out += '$';
        out += c;
    }
    return out;
}

bool writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

// Runs preprocessor, parser and writer in turn. The exit code is 2 for a bad command line, 1 for
// an error in the input or a file that cannot be written, and 0 on success.
int main(int argc, char** argv)
{
    std::string input, output, depfile;
    std::vector<std::string> includes;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option counts only when a value follows it. A trailing "-o" falls through to the
        // usage message, and so does a second input file.
        if (arg == "-o" && i + 1 < argc)
            output = argv[++i];
        else if (arg == "-d" && i + 1 < argc)
            depfile = argv[++i];
        else if (arg == "-I" && i + 1 < argc)
            includes.push_back(argv[++i]);
        else if (input.empty() && arg[0] != '-')
            input = arg;
        else {
            std::cerr << "usage: platform_rc <file.rc> -o <out.cpp> [-d <depfile>] [-I <folder>]\n";
            return 2;
        }
    }
    if (input.empty() || output.empty()) {
        std::cerr << "usage: platform_rc <file.rc> -o <out.cpp> [-d <depfile>] [-I <folder>]\n";
        return 2;
    }
    try {
        rc::Preprocessor preprocessor(includes, rc::predefinedSymbols());
        rc::Tokens tokens = preprocessor.run(input);
        // "res/app.rc" gives the folder "res", against which the parser resolves embedded files,
        // and the name "app.rc" for the writer. Without a slash the folder is ".".
        size_t slash = input.rfind('/');
        rc::Parser parser(tokens, slash == std::string::npos ? "." : input.substr(0, slash));
        rc::Model model = parser.parse();

        // The source is built in memory, so an rc::Error thrown up to here leaves an existing
        // output file untouched.
        std::ostringstream source;
        rc::writeSource(model, input.substr(slash == std::string::npos ? 0 : slash + 1), source);
        if (!writeFile(output, source.str())) {
            std::cerr << output << ": error: cannot write\n";
            return 1;
        }
        if (!depfile.empty()) {
            std::ostringstream deps;
            // One rule makes the output depend on the files the preprocessor read and those the
            // parser embedded, so it can be built only after parsing.
            deps << escapeMake(output) << ":";
            for (const auto& file : preprocessor.filesRead())
                deps << " \\\n  " << escapeMake(file);
            for (const auto& file : parser.filesEmbedded())
                deps << " \\\n  " << escapeMake(file);
            deps << "\n";
            if (!writeFile(depfile, deps.str())) {
                std::cerr << depfile << ": error: cannot write\n";
                return 1;
            }
        }
    } catch (const rc::Error& error) {
        std::cerr << error.file << ":" << error.line << ": error: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
