/*
 * Builds a benchmark pack in memory. Each archive gets four noise pictures encoded as PNG; a
 * chapter archive stores them plain next to a ticket file, while any other archive stores them
 * encrypted. Seeds, names and the creation time come from indexes and constants, so nothing
 * depends on the clock or on an outside random source.
 */
#include "contentpack/Synthetic.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace contentpack {

namespace {

// Noise from a fixed xorshift, alpha included, so that deflate finds nothing to shrink.
Pixels noise(int width, int height, uint64_t seed) {
    Pixels p;
    p.width = width;
    p.height = height;
    p.rgba.resize(static_cast<size_t>(width) * height * 4);
    // The + 1 matters for seed 0, the first picture of archive 0: a zero state would stay zero
    // under xorshift.
    uint64_t x = seed * 0x9e3779b97f4a7c15ull + 1;
    for (size_t i = 0; i < p.rgba.size(); i += 4) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        p.rgba[i] = static_cast<uint8_t>(x);
        p.rgba[i + 1] = static_cast<uint8_t>(x >> 8);
        p.rgba[i + 2] = static_cast<uint8_t>(x >> 16);
        p.rgba[i + 3] = static_cast<uint8_t>(x >> 24);
    }
    return p;
}

} // namespace

Pack syntheticPack(int archives, size_t totalBytes, int chapters) {
    Pack pack;
    if (archives <= 0) return pack;
    // Four pictures an archive; a noise PNG is a little over its pixels' bytes.
    constexpr int kPictures = 4;
    // For 8388608 bytes in 4 archives each picture gets 524288 bytes, which is 1024 rows of 128 *
    // 4 bytes. A tiny total still gives one row.
    const size_t perPicture = std::max<size_t>(totalBytes / archives / kPictures, 64);
    const int width = 128;
    const int height = std::max(1, static_cast<int>(perPicture / (width * 4)));
    constexpr int kCreatedAt = 1735689600;
    for (int a = 0; a < archives; ++a) {
        char name[32];
        std::vector<ZipEntry> entries;
        bool chapter = a < chapters;
        for (int i = 0; i < kPictures; ++i) {
            std::snprintf(name, sizeof name, "bench_%03d_%d.png", a, i);
            // Seeds do not repeat within a pack: picture 3 of archive 2 has seed 2 * 4 + 3 = 11.
            std::string png = encodePng(noise(width, height, static_cast<uint64_t>(a) * kPictures + i));
            // "story_image/image/bg/" is on the encrypted list, a chapter's own folder is not.
            if (chapter)
                entries.push_back(ZipEntry{std::string("image/") + name, std::move(png)});
            else
                entries.push_back(ZipEntry{std::string("image/bg/") + name, encryptResource(png)});
        }
        if (chapter) {
            entries.push_back(ZipEntry{"json/" + std::to_string(a + 1) + ".json",
                                       "{\"tickets\": {\"scenes\": [{\"scene_id\": 1, \"next_scene_id\": -1, "
                                       "\"background\": {\"img_hash\": \"bench\", \"extension\": \"png\"}}]}}"});
            // The buffer can be reused because each entry already copied its picture's name into a
            // string.
            std::snprintf(name, sizeof name, "story_%d.zip", a + 1);
            pack.archives.push_back(chapterArchive(a + 1, name, kCreatedAt, std::move(entries)));
        } else {
            std::snprintf(name, sizeof name, "bench_%03d.zip", a);
            pack.archives.push_back(resourceArchive("story_image", name, kCreatedAt, std::move(entries)));
        }
    }
    return pack;
}

} // namespace contentpack
