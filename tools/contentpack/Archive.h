#pragma once
// Zip archives of the content pack, written with minizip's writing API into memory. One
// archive per resource type (the game unpacks it into the writable folder + type + "/") and
// one per story chapter (unpacked into "story/<id>/").

#include <string>
#include <vector>

namespace contentpack {

// One entry of an archive; a name ending in "/" is a folder entry.
struct ZipEntry {
    std::string name;
    std::string data;
};

// An archive of the pack and its place in the manifest.
struct Archive {
    std::string name;              // file name, the last part of its URL ("sound.zip", "story_1.zip")
    std::string type;              // resource type (the folder it unpacks into); empty for a chapter
    int chapterId = 0;             // a story chapter when > 0
    bool otherStory = false;       // a chapter listed under "otherstory" instead of "story"
    int createdAt = 0;             // "zip_created_at"
    std::string bytes;             // the zip archive
    std::string hash;              // "zip_hash": SHA-1 of the bytes, lower-case hex
    std::vector<ZipEntry> entries; // what it holds, in archive order
};

// The zip bytes of the entries, deflated, with fixed entry times, so the same entries always
// give the same bytes. Empty when minizip refuses an entry.
std::string zipBytes(const std::vector<ZipEntry>& entries);

// An archive of a resource type.
Archive resourceArchive(const std::string& type, const std::string& name, int createdAt, std::vector<ZipEntry> entries);
// An archive of a story chapter.
Archive chapterArchive(int chapterId, const std::string& name, int createdAt, std::vector<ZipEntry> entries,
                       bool otherStory = false);

std::string sha1Hex(const std::string& bytes);

} // namespace contentpack
