// bne-contentpack: builds the sample content pack from content/ into a folder: the archives,
// the encrypted "version.json" for a base URL and its plain text "manifest.json".

#include <cstdio>
#include <string>

#include "contentpack/ContentPack.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: bne-contentpack [--content DIR] [--base-url URL] OUT\n"
                 "  --content DIR   the pack's sources (default: %s)\n"
                 "  --base-url URL  where the archives are served; each \"zip_url\" is URL + name\n"
                 "                  (default: %s)\n",
                 BNE_CONTENT_DIR, contentpack::kDefaultArchiveBaseUrl);
}

} // namespace

int main(int argc, char** argv) {
    std::string content = BNE_CONTENT_DIR;
    std::string baseUrl = contentpack::kDefaultArchiveBaseUrl;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option takes the next argument as its value, even one that starts with a dash. As the
        // last argument it has no value, fails this test and, because of its own dash, ends in the
        // usage text.
        if ((a == "--content" || a == "--base-url") && i + 1 < argc) {
            (a == "--content" ? content : baseUrl) = argv[++i];
        } else if (!a.empty() && a[0] != '-' && out.empty()) {
            // The folder may be given once: with out already set, a second plain argument is
            // refused like an unknown option.
            out = a;
        } else {
            usage();
            return 2;
        }
    }
    if (out.empty()) {
        usage();
        return 2;
    }
    contentpack::Pack pack;
    std::string error;
    // Nothing is written unless the build succeeded, and either step reports through the same
    // error string. Failures here exit with 1, wrong arguments with 2.
    if (!contentpack::buildPack(content, pack, error) || !contentpack::writePack(pack, out, baseUrl, error)) {
        std::fprintf(stderr, "bne-contentpack: %s\n", error.c_str());
        return 1;
    }
    for (const contentpack::Archive& archive : pack.archives) {
        // A positive chapterId marks a story chapter; any other archive is listed by its resource
        // type.
        std::string place =
            archive.chapterId > 0 ? "chapter " + std::to_string(archive.chapterId) : "type " + archive.type;
        std::printf("%-20s %-18s %8zu bytes, %zu entries\n", archive.name.c_str(), place.c_str(), archive.bytes.size(),
                    archive.entries.size());
    }
    // Both encrypted counts come from testing the recipes' paths, not from looking at the
    // archives' bytes.
    size_t encrypted = 0;
    for (const contentpack::ImageRecipe& image : pack.images)
        encrypted += contentpack::isEncryptedPath(image.path) ? 1 : 0;
    size_t music = 0;
    for (const contentpack::SoundRecipe& sound : pack.sounds)
        music += contentpack::isEncryptedSoundPath(sound.path) ? 1 : 0;
    std::printf("%zu archives, %zu pictures (%zu encrypted), %zu sounds (%zu encrypted), %zu package files, "
                "manifest for %s in %s\n",
                pack.archives.size(), pack.images.size(), encrypted, pack.sounds.size(), music, pack.package.size(),
                baseUrl.c_str(), out.c_str());
    return 0;
}
