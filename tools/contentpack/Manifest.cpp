/*
 * Builds the JSON manifest of a list of archives and encrypts it. manifestJson first sorts the
 * archives into groups by type or chapter, then streams the groups through one writer, and
 * versionFile passes that text to encryptResource. The groups hold pointers into the caller's
 * vector, so they live only within the call.
 */
#include "contentpack/Manifest.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <map>

#include "UtilClasses/YfSecurity.h"
#include "gameserver/ResourceCipher.h"

namespace contentpack {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// The URL is plain concatenation, so archiveBaseUrl must bring its own closing slash. The hash is
// copied from the archive, while the size is taken from its bytes.
void writeArchiveEntry(Writer& w, const Archive& archive, const std::string& archiveBaseUrl) {
    w.StartObject();
    w.Key("zip_created_at");
    w.Int(archive.createdAt);
    w.Key("zip_url");
    std::string url = archiveBaseUrl + archive.name;
    w.String(url.c_str(), static_cast<rapidjson::SizeType>(url.size()));
    w.Key("zip_hash");
    w.String(archive.hash.c_str(), static_cast<rapidjson::SizeType>(archive.hash.size()));
    w.Key("zip_size");
    w.Int64(static_cast<int64_t>(archive.bytes.size()));
    w.EndObject();
}

// Keys in the order of their first archive.
template <class Key> struct Grouped {
    // The map alone would give the keys sorted; this list keeps their first appearance. Adding
    // "sound", "image", "sound" leaves the order "sound", "image", with two archives under
    // "sound".
    std::vector<Key> order;
    std::map<Key, std::vector<const Archive*>> members;

    void add(const Key& key, const Archive* archive) {
        auto& list = members[key];
        // An empty list means that the key was just created, so each key enters the order once.
        if (list.empty()) order.push_back(key);
        list.push_back(archive);
    }
};

// With no chapters this still writes the key with an empty array.
void writeChapters(Writer& w, const char* key, const Grouped<int>& chapters, const std::string& archiveBaseUrl) {
    w.Key(key);
    w.StartArray();
    for (int id : chapters.order) {
        w.StartObject();
        w.Key("chapter_id");
        w.Int(id);
        w.Key("chapter_list");
        w.StartArray();
        for (const Archive* archive : chapters.members.at(id)) writeArchiveEntry(w, *archive, archiveBaseUrl);
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
}

} // namespace

std::string manifestJson(const std::vector<Archive>& archives, const std::string& archiveBaseUrl) {
    Grouped<std::string> types;
    Grouped<int> story;
    Grouped<int> otherStory;
    for (const Archive& archive : archives) {
        // A positive chapter id makes an archive a chapter, and its type is then not looked at.
        // The two story groups are separate, so chapter 1 may occur in both.
        if (archive.chapterId > 0)
            (archive.otherStory ? otherStory : story).add(archive.chapterId, &archive);
        else
            types.add(archive.type, &archive);
    }
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    for (const std::string& type : types.order) {
        w.Key(type.c_str(), static_cast<rapidjson::SizeType>(type.size()));
        w.StartArray();
        for (const Archive* archive : types.members.at(type)) writeArchiveEntry(w, *archive, archiveBaseUrl);
        w.EndArray();
    }
    writeChapters(w, "story", story, archiveBaseUrl);
    writeChapters(w, "otherstory", otherStory, archiveBaseUrl);
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string encryptResource(const std::string& plain) {
    // The server side's cipher, not the game's: the pack is what the game must be able to read.
    return gameserver::encryptResource(plain, YfSecurity::getResourceEncryptKey(), YfSecurity::getResourceEncryptIV());
}

std::string versionFile(const std::vector<Archive>& archives, const std::string& archiveBaseUrl) {
    return encryptResource(manifestJson(archives, archiveBaseUrl));
}

} // namespace contentpack
