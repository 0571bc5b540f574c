#pragma once
// A fresh folder under $TMPDIR for one test, removed (without following links) afterwards.

#include <string>

namespace bnetest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Absolute, ending in "/".
    const std::string& path() const { return _path; }
    std::string operator/(const std::string& name) const { return _path + name; }

private:
    std::string _path;
};

// Writes a file, making its folders.
void writeFile(const std::string& path, const std::string& content);
std::string readFile(const std::string& path);

} // namespace bnetest
