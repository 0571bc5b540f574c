#pragma once
// A temporary folder for the whole process, removed at exit, with the engine's files set up in
// it as start-up sets them: <root>files/ the writable folder and first search path,
// <root>package/ the package root, <root>shared_prefs/ the settings file. Targets that read or
// write files work only in here.

#include <string>

namespace bnefuzz {

class Sandbox {
public:
    // Made, and the engine pointed at it, on first use.
    static Sandbox& get();

    const std::string& root() const { return _root; }
    const std::string& writable() const { return _writable; }
    const std::string& package() const { return _package; }

private:
    Sandbox();
    std::string _root;
    std::string _writable;
    std::string _package;
};

// Writes a whole file, making its folders; no sync, as an input's files need not survive a crash.
void writeFile(const std::string& path, const std::string& content);

} // namespace bnefuzz
