#include "Sandbox.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "FuzzTarget.h"
#include "engine/FileUtils.h"
#include "engine/Settings.h"

namespace bnefuzz {

Sandbox& Sandbox::get() {
    // Never destroyed, so that the removal at exit can still read the path.
    static Sandbox* sandbox = new Sandbox;
    return *sandbox;
}

Sandbox::Sandbox() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/bne-fuzz-XXXXXX";
    FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
    _root = pattern + "/";
    _writable = _root + "files/";
    _package = _root + "package/";
    std::filesystem::create_directories(_package);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(get()._root, ec);
    });

    // Before anything opens the store: it reads and writes its file from the first use on.
    engine::Settings::setFilePath(_root + "shared_prefs/settings.prefs");
    auto* files = engine::FileUtils::getInstance();
    files->setDefaultResourceRootPath(_package);
    files->setWritablePath(_writable);
    files->setSearchPaths({_writable, "sdcard", "md"});
}

void writeFile(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    FUZZ_CHECK(out.good());
}

} // namespace bnefuzz
