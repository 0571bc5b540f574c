/*
 * Turns a content folder into a pack in memory and writes a pack to disk. buildPack reads
 * pack.json, plans one archive per resource type and chapter, collects the source files, adds the
 * generated pictures, sounds and voices, reads the server answers, and zips last, when every file
 * is in its place. writePack then stores the archives, voices, manifest and package files. Each
 * step that can fail returns false with one message in the error string, and the first failure
 * ends the work, so neither a pack nor an output folder is complete unless the call returned true.
 */
#include "contentpack/ContentPack.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace contentpack {

namespace {

// Returns false so that a check can set the message and leave its function in one statement.
bool fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

bool readWhole(const fs::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    bytes = std::move(out).str();
    // Only the input stream is tested. Streaming an empty file sets the fail bit of the output
    // stream, and an empty file is a valid result here.
    return !in.bad();
}

bool writeWhole(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The flush pushes buffered bytes out before the state is read, so a write that fails late is
    // still reported. A file that did not open has failed already and gives false too.
    return static_cast<bool>(out.flush());
}

// A type becomes one folder under the game's writable path and one key of the manifest.
bool isPlainFolderName(const std::string& name) {
    // The last two names are kept for chapters: their files lie under "story/", and the manifest
    // lists them under these two keys.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name != "story" && name != "otherstory";
}

// Relative, no "..", no empty or "." component.
bool isSafeRelativePath(const std::string& path) {
    // The trailing slash is tested here because the loop below would miss it: getline splits "a/"
    // into "a" alone, with no empty last part. "a//b" does give an empty part and is refused
    // there.
    if (path.empty() || path.front() == '/' || path.back() == '/' || path.find('\\') != std::string::npos) return false;
    std::stringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');)
        if (part.empty() || part == "." || part == "..") return false;
    return true;
}

bool parseColor(const std::string& text, uint32_t& color) {
    // With only 6 or 8 hex digits let through, stoul can neither throw nor exceed 32 bits.
    if ((text.size() != 6 && text.size() != 8) || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    color = static_cast<uint32_t>(std::stoul(text, nullptr, 16));
    // Colours are kept as RRGGBBAA. Six digits get an opaque alpha: "ff8000" becomes 0xff8000ff.
    if (text.size() == 6) color = color << 8 | 0xffu;
    return true;
}

bool readImageRecipe(const rapidjson::Value& item, size_t index, ImageRecipe& recipe, std::string& error) {
    std::string where = "pack.json: images[" + std::to_string(index) + "]";
    if (!item.IsObject()) return fail(error, where + " is not an object");
    // Gives null both for a missing key and for a value that is not a string, so callers cannot
    // tell the two apart.
    auto text = [&](const char* key) -> const rapidjson::Value* {
        auto it = item.FindMember(key);
        return it != item.MemberEnd() && it->value.IsString() ? &it->value : nullptr;
    };
    auto number = [&](const char* key, int& out) {
        auto it = item.FindMember(key);
        // IsInt refuses fractions and numbers written like 64.0, as well as a missing key. Both
        // sizes are required, so false always ends in an error.
        if (it == item.MemberEnd() || !it->value.IsInt()) return false;
        out = it->value.GetInt();
        return true;
    };
    const rapidjson::Value* path = text("path");
    if (!path) return fail(error, where + ": \"path\" is missing");
    recipe.path = path->GetString();
    // The length is tested before the suffix, since size() - 4 would wrap around on a shorter
    // path. Five characters leave at least one before ".png".
    if (!isSafeRelativePath(recipe.path) || recipe.path.size() < 5 ||
        (recipe.path.compare(recipe.path.size() - 4, 4, ".png") != 0 && !isJpegPath(recipe.path)))
        return fail(error, where + ": \"" + recipe.path + "\" is not a relative path of a .png or .jpg file");
    if (!number("width", recipe.width) || !number("height", recipe.height) || recipe.width < 1 || recipe.height < 1 ||
        recipe.width > 4096 || recipe.height > 4096)
        return fail(error, where + ": \"width\" and \"height\" must be integers from 1 to 4096");
    auto colors = item.FindMember("colors");
    // The order matters: the array and its size are confirmed before the elements are touched, and
    // each element's type before GetString.
    if (colors == item.MemberEnd() || !colors->value.IsArray() || colors->value.Size() != 2 ||
        !colors->value[0].IsString() || !colors->value[1].IsString() ||
        !parseColor(colors->value[0].GetString(), recipe.colors[0]) ||
        !parseColor(colors->value[1].GetString(), recipe.colors[1]))
        return fail(error, where + ": \"colors\" must be two colours \"RRGGBB\" or \"RRGGBBAA\"");
    // Optional: without a string here the recipe keeps its default pattern, which passes through
    // the same check below.
    if (const rapidjson::Value* pattern = text("pattern")) recipe.pattern = pattern->GetString();
    if (!isKnownPattern(recipe.pattern)) return fail(error, where + ": unknown pattern \"" + recipe.pattern + "\"");
    return true;
}

// Declared ahead because sounds and voices both end in it; it reads the keys they share.
bool readTones(const rapidjson::Value& item, const std::string& where, SoundRecipe& recipe, std::string& error);

bool readSoundRecipe(const rapidjson::Value& item, size_t index, SoundRecipe& recipe, std::string& error) {
    std::string where = "pack.json: sounds[" + std::to_string(index) + "]";
    if (!item.IsObject()) return fail(error, where + " is not an object");
    auto path = item.FindMember("path");
    if (path == item.MemberEnd() || !path->value.IsString()) return fail(error, where + ": \"path\" is missing");
    recipe.path = path->value.GetString();
    const std::string& p = recipe.path;
    // More than four characters, so that a name stands before the suffix and the subtraction
    // cannot wrap around.
    bool known = p.size() > 4 && (p.compare(p.size() - 4, 4, ".mp3") == 0 || p.compare(p.size() - 4, 4, ".ogg") == 0);
    if (!isSafeRelativePath(p) || !known)
        return fail(error, where + ": \"" + p + "\" is not a relative path of an .mp3 or .ogg file");
    return readTones(item, where, recipe, error);
}

// A voice file of the voice server: {"cd": <voice code>, then the keys of a sound but "path"}.
bool readVoiceRecipe(const rapidjson::Value& item, size_t index, std::string& code, SoundRecipe& recipe,
                     std::string& error) {
    std::string where = "pack.json: voices[" + std::to_string(index) + "]";
    if (!item.IsObject()) return fail(error, where + " is not an object");
    auto cd = item.FindMember("cd");
    if (cd == item.MemberEnd() || !cd->value.IsString()) return fail(error, where + ": \"cd\" is missing");
    code = cd->value.GetString();
    // The code becomes a file name in writePack. Without dots and slashes it stays one plain name
    // inside the voice folder.
    if (code.empty() ||
        code.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") != std::string::npos)
        return fail(error, where + ": \"" + code + "\" is no voice code (letters, digits, \"_\" and \"-\")");
    // A voice has no "path" key, so the recipe gets its path from the code: "a_01" gives
    // "a_01.mp3".
    recipe.path = code + ".mp3";
    return readTones(item, where, recipe, error);
}

bool readTones(const rapidjson::Value& item, const std::string& where, SoundRecipe& recipe, std::string& error) {
    // Required, unlike the other keys read here.
    auto seconds = item.FindMember("seconds");
    if (seconds == item.MemberEnd() || !seconds->value.IsNumber() || seconds->value.GetDouble() <= 0 ||
        seconds->value.GetDouble() > 600)
        return fail(error, where + ": \"seconds\" must be a number above 0, at most 600");
    recipe.seconds = seconds->value.GetDouble();
    auto notes = item.FindMember("notes");
    if (notes != item.MemberEnd()) {
        // The key may be left out, which keeps the recipe's default notes, but a list that is
        // given must hold at least one note.
        if (!notes->value.IsArray() || notes->value.Empty())
            return fail(error, where + ": \"notes\" must be a list of frequencies");
        // The given list replaces the defaults instead of adding to them.
        recipe.notes.clear();
        for (const auto& note : notes->value.GetArray()) {
            if (!note.IsNumber() || note.GetDouble() <= 0 || note.GetDouble() >= 20000)
                return fail(error, where + ": a note must be a frequency in Hz above 0, below 20000");
            recipe.notes.push_back(note.GetDouble());
        }
    }
    // A missing key counts as success and leaves the default in place; only a value that is no
    // integer or is out of range fails. Both bounds are allowed values.
    auto integer = [&](const char* key, int& out, int low, int high) {
        auto it = item.FindMember(key);
        if (it == item.MemberEnd()) return true;
        if (!it->value.IsInt() || it->value.GetInt() < low || it->value.GetInt() > high) return false;
        out = it->value.GetInt();
        return true;
    };
    if (!integer("sample_rate", recipe.sampleRate, 8000, 48000))
        return fail(error, where + ": \"sample_rate\" must be an integer from 8000 to 48000");
    if (!integer("channels", recipe.channels, 1, 2)) return fail(error, where + ": \"channels\" must be 1 or 2");
    return true;
}

constexpr const char* kPackagePrefix = "package/";
constexpr const char* kWebPrefix = "web/";

// Every regular file under the folder, by its path relative to it. JSON sources must parse: a
// broken file is refused here rather than found by the game.
bool collectFiles(const fs::path& root, const std::string& shownRoot, std::map<std::string, std::string>& files,
                  std::string& error) {
    std::error_code ec;
    // A folder of generated pictures only has no sources (and git keeps no empty folder).
    if (!fs::exists(root, ec)) return true;
    if (!fs::is_directory(root, ec)) return fail(error, shownRoot + " is not a folder");
    // The error_code forms keep a folder that cannot be listed from throwing. An error ends the
    // loop just as the end of the listing does, which is why ec is tested again after it.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // Folders only lead to their files, so an empty one leaves no entry.
        if (it->is_directory()) continue;
        // Forward slashes on every platform, as zip entry names and the paths in pack.json have
        // them. For the root "sound/", the file sound/bgm/a.mp3 becomes "bgm/a.mp3".
        std::string relative = it->path().lexically_relative(root).generic_string();
        // is_regular_file follows links, so a link to a plain file needs the second test to be
        // refused.
        if (!it->is_regular_file() || it->is_symlink())
            return fail(error, shownRoot + relative + " is not a regular file");
        std::string bytes;
        if (!readWhole(it->path(), bytes)) return fail(error, shownRoot + relative + " cannot be read");
        // Animation projects (".ssbp") hold JSON too.
        if (it->path().extension() == ".json" || it->path().extension() == ".ssbp") {
            rapidjson::Document document;
            document.Parse(bytes.c_str(), bytes.size());
            if (document.HasParseError())
                return fail(error, shownRoot + relative + ": not valid JSON (" +
                                       rapidjson::GetParseError_En(document.GetParseError()) + " at offset " +
                                       std::to_string(document.GetErrorOffset()) + ")");
        }
        // The map sorts by path, so the order of the entries does not depend on how the file
        // system lists the folder.
        files.emplace(std::move(relative), std::move(bytes));
    }
    if (ec) return fail(error, shownRoot + " cannot be listed: " + ec.message());
    return true;
}

// An archive in the making. At first the archive member carries only its name and its type or
// chapter; buildPack fills the files from the folder and from generated ones, then makes the final
// Archive from all three.
struct Planned {
    std::string folder; // the archive's folder in content/, with a trailing "/"
    std::map<std::string, std::string> files;
    Archive archive;
};

// Appends the ids in the order given; a missing key means no chapters of that kind. Repeated ids
// pass here and are caught by their archive names in buildPack.
bool readChapterList(const rapidjson::Value& root, const char* key, std::vector<int>& ids, std::string& error) {
    auto it = root.FindMember(key);
    if (it == root.MemberEnd()) return true;
    if (!it->value.IsArray()) return fail(error, std::string("pack.json: \"") + key + "\" is not an array");
    for (const auto& id : it->value.GetArray()) {
        // Zero is refused too, because a chapterId of 0 marks a resource archive.
        if (!id.IsInt() || id.GetInt() <= 0)
            return fail(error,
                        std::string("pack.json: \"") + key + "\" holds a chapter id that is not a positive integer");
        ids.push_back(id.GetInt());
    }
    return true;
}

} // namespace

// Compares the full file name, as in "sound.zip". The pointer leads into the archives vector and
// is valid only while that is unchanged; null means no such archive.
const Archive* Pack::find(const std::string& name) const {
    for (const Archive& archive : archives)
        if (archive.name == name) return &archive;
    return nullptr;
}

bool buildPack(const std::string& contentDir, Pack& pack, std::string& error) {
    // Drops whatever the caller's pack held, so nothing of an earlier build mixes in. After a
    // failure it may be partly filled.
    pack = Pack{};
    const fs::path content(contentDir);
    std::string text;
    if (!readWhole(content / "pack.json", text))
        return fail(error, (content / "pack.json").string() + " cannot be read");
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError())
        return fail(error, std::string("pack.json: not valid JSON (") +
                               rapidjson::GetParseError_En(document.GetParseError()) + " at offset " +
                               std::to_string(document.GetErrorOffset()) + ")");
    // Read only: rapidjson's mutable member iterators compare ambiguously in C++20.
    const rapidjson::Value& root = document;
    // FindMember may only be called on an object, so this has to come before the lookups.
    if (!root.IsObject()) return fail(error, "pack.json: the root is not an object");
    auto createdAt = root.FindMember("created_at");
    if (createdAt == root.MemberEnd() || !createdAt->value.IsInt() || createdAt->value.GetInt() <= 0)
        return fail(error, "pack.json: \"created_at\" must be a positive integer");
    // One time for the whole pack: every archive gets it.
    const int time = createdAt->value.GetInt();

    std::vector<Planned> planned;
    std::set<std::string> names;
    auto plan = [&](std::string folder, Archive archive) {
        // Names become files in one output folder, so they must differ across all kinds. This
        // catches a type listed twice, and also a type "story_1" beside chapter 1, since both
        // would be story_1.zip.
        if (!names.insert(archive.name).second) return fail(error, "pack.json: two archives named " + archive.name);
        planned.push_back(Planned{std::move(folder), {}, std::move(archive)});
        return true;
    };
    auto resources = root.FindMember("resources");
    if (resources == root.MemberEnd() || !resources->value.IsArray())
        return fail(error, "pack.json: \"resources\" must be an array of resource types");
    for (const auto& type : resources->value.GetArray()) {
        // An element that is not a string becomes an empty name, which the check below refuses.
        std::string name = type.IsString() ? type.GetString() : "";
        if (!isPlainFolderName(name))
            return fail(error, "pack.json: \"" + name +
                                   "\" is no resource type (a plain folder name other than "
                                   "story and otherstory)");
        Archive archive;
        archive.type = name;
        archive.name = name + ".zip";
        if (!plan(name + "/", std::move(archive))) return false;
    }
    for (bool other : {false, true}) {
        std::vector<int> ids;
        if (!readChapterList(root, other ? "otherstory" : "story", ids, error)) return false;
        for (int id : ids) {
            Archive archive;
            archive.chapterId = id;
            archive.otherStory = other;
            // Chapters of both lists take their files from story/<id>/; the archive name and the
            // otherStory flag tell the kinds apart.
            archive.name = std::string(other ? "otherstory_" : "story_") + std::to_string(id) + ".zip";
            if (!plan("story/" + std::to_string(id) + "/", std::move(archive))) return false;
        }
    }

    // Sources are collected before anything is generated, so a generated file that would replace
    // one is noticed in place.
    for (Planned& p : planned)
        if (!collectFiles(content / p.folder, p.folder, p.files, error)) return false;
    if (!collectFiles(content / "package", kPackagePrefix, pack.package, error)) return false;

    // A generated file goes into the archive whose folder its path begins with, or the package.
    auto place = [&](const std::string& path, std::string bytes) {
        std::map<std::string, std::string>* files = nullptr;
        std::string name;
        // rfind with position 0 can match only at the start, so this tests for a prefix. The
        // package and web prefixes are tried before the archives' folders.
        if (path.rfind(kPackagePrefix, 0) == 0) {
            files = &pack.package;
            name = path.substr(strlen(kPackagePrefix));
        } else if (path.rfind(kWebPrefix, 0) == 0) {
            files = &pack.web;
            name = path.substr(strlen(kWebPrefix));
        } else {
            // The folders end in "/", so "story/1/" does not claim story/12/a.png.
            auto owner = std::find_if(planned.begin(), planned.end(),
                                      [&](const Planned& p) { return path.rfind(p.folder, 0) == 0; });
            if (owner == planned.end()) return fail(error, "pack.json: " + path + " belongs to no archive");
            files = &owner->files;
            // Names inside an archive are relative to its folder: story/1/bg/a.png is stored as
            // "bg/a.png".
            name = path.substr(owner->folder.size());
        }
        // An empty result is how the image and sound makers' failure is recognised here.
        if (bytes.empty()) return fail(error, "pack.json: " + path + " could not be made");
        // emplace leaves an existing entry alone and reports it, so neither a source file nor an
        // earlier generated one is overwritten.
        if (!files->emplace(name, std::move(bytes)).second)
            return fail(error, "pack.json: " + path + " is given twice (as a generated file and as a file, or twice)");
        return true;
    };

    auto images = root.FindMember("images");
    if (images != root.MemberEnd()) {
        if (!images->value.IsArray()) return fail(error, "pack.json: \"images\" is not an array");
        size_t index = 0;
        for (const auto& item : images->value.GetArray()) {
            ImageRecipe recipe;
            if (!readImageRecipe(item, index++, recipe, error)) return false;
            // The file is made for the path the game names it by, inside the package or not.
            ImageRecipe asNamed = recipe;
            // package/ui/a.png is made as "ui/a.png" but still placed by its full path, which
            // picks the package.
            if (asNamed.path.rfind(kPackagePrefix, 0) == 0) asNamed.path.erase(0, strlen(kPackagePrefix));
            if (!place(recipe.path, imageFile(asNamed))) return false;
            // pack.images keeps only recipes whose files went into an archive: a package path was
            // shortened above and so differs, and web paths are ruled out by name.
            if (asNamed.path == recipe.path && recipe.path.rfind(kWebPrefix, 0) != 0)
                pack.images.push_back(std::move(recipe));
        }
    }
    auto sounds = root.FindMember("sounds");
    if (sounds != root.MemberEnd()) {
        if (!sounds->value.IsArray()) return fail(error, "pack.json: \"sounds\" is not an array");
        size_t index = 0;
        for (const auto& item : sounds->value.GetArray()) {
            SoundRecipe recipe;
            if (!readSoundRecipe(item, index++, recipe, error)) return false;
            SoundRecipe asNamed = recipe;
            if (asNamed.path.rfind(kPackagePrefix, 0) == 0) asNamed.path.erase(0, strlen(kPackagePrefix));
            if (!place(recipe.path, soundFile(asNamed))) return false;
            // As with images, a recipe for the package is left out of the pack's list.
            if (asNamed.path == recipe.path) pack.sounds.push_back(std::move(recipe));
        }
    }

    auto voices = root.FindMember("voices");
    if (voices != root.MemberEnd()) {
        if (!voices->value.IsArray()) return fail(error, "pack.json: \"voices\" is not an array");
        size_t index = 0;
        for (const auto& item : voices->value.GetArray()) {
            std::string code;
            SoundRecipe recipe;
            if (!readVoiceRecipe(item, index++, code, recipe, error)) return false;
            std::string bytes = encodeMp3(recipe);
            // Encryption is skipped when encoding gave nothing, so the next check catches a
            // failure of either step.
            if (!bytes.empty()) bytes = encryptResource(bytes);
            if (bytes.empty()) return fail(error, "pack.json: the voice " + code + " could not be made");
            // Each code may occur once; the key is the bare code, and ".mp3" is added on writing.
            if (!pack.voices.emplace(code, std::move(bytes)).second)
                return fail(error, "pack.json: the voice " + code + " is given twice");
        }
    }

    std::error_code ec;
    // The folder is optional. Without it the pack simply has no answers.
    if (fs::is_directory(content / "server", ec)) {
        std::map<std::string, std::string> answers;
        if (!collectFiles(content / "server", "server/", answers, error)) return false;
        for (auto& [file, answer] : answers) {
            fs::path name(file);
            // Answers lie directly in the folder, so server/a/b.json is refused. So is a file
            // named just ".json", which has no extension in the sense of fs::path.
            if (name.extension() != ".json" || name.has_parent_path())
                return fail(error, "server/" + file + " is no answer (server/<action>.json)");
            rapidjson::Document parsed;
            parsed.Parse(answer.c_str(), answer.size());
            // collectFiles has made sure that the text parses, but a list or a plain number would
            // parse as well.
            if (!parsed.IsObject()) return fail(error, "server/" + file + ": the answer is not a JSON object");
            // The file name without its extension is the action: status.json answers "status".
            pack.answers.emplace(name.stem().string(), std::move(answer));
        }
    }

    for (Planned& p : planned) {
        // Tested only now, since a folder without sources may have been filled by generated files.
        if (p.files.empty()) return fail(error, p.folder + " holds no file");
        std::vector<ZipEntry> entries;
        // The bytes are moved out, so p.files must not be used for content after this. Entries
        // follow the map's sorted order, which helps the same content give the same archive bytes.
        for (auto& [name, bytes] : p.files) entries.push_back(ZipEntry{name, std::move(bytes)});
        Archive archive =
            p.archive.chapterId > 0
                ? chapterArchive(p.archive.chapterId, p.archive.name, time, std::move(entries), p.archive.otherStory)
                : resourceArchive(p.archive.type, p.archive.name, time, std::move(entries));
        // The archive makers report failure only through empty bytes.
        if (archive.bytes.empty()) return fail(error, archive.name + " could not be written");
        pack.archives.push_back(std::move(archive));
    }
    return true;
}

// Overwrites files of the same name but removes nothing, so files of an earlier pack stay in the
// folder. A failure midway leaves what was written until then.
bool writePack(const Pack& pack, const std::string& outDir, const std::string& archiveBaseUrl, std::string& error) {
    const fs::path out(outDir);
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) return fail(error, outDir + " cannot be made: " + ec.message());
    for (const Archive& archive : pack.archives)
        if (!writeWhole(out / archive.name, archive.bytes))
            return fail(error, (out / archive.name).string() + " cannot be written");
    if (!pack.voices.empty()) {
        fs::create_directories(out / "voice", ec);
        // ec still holds the outcome of making the folder, so a failure there is reported with the
        // first voice.
        for (const auto& [code, bytes] : pack.voices)
            if (ec || !writeWhole(out / "voice" / (code + ".mp3"), bytes))
                return fail(error, (out / "voice" / (code + ".mp3")).string() + " cannot be written");
    }
    // Comes after the archives are written, so the manifest is not replaced when one of them
    // fails.
    std::string manifest = manifestJson(pack.archives, archiveBaseUrl);
    std::string version = encryptResource(manifest);
    if (version.empty()) return fail(error, "the manifest could not be encrypted");
    // The same manifest twice: version.json is encrypted, manifest.json is plain text.
    if (!writeWhole(out / "version.json", version) || !writeWhole(out / "manifest.json", manifest))
        return fail(error, outDir + ": the manifest cannot be written");
    return writePackage(pack, (out / "package").string(), error);
}

bool writePackage(const Pack& pack, const std::string& packageDir, std::string& error) {
    const fs::path root(packageDir);
    for (const auto& [path, bytes] : pack.package) {
        std::error_code ec;
        // Called for every file because paths may be nested. Its return value is false for a
        // folder that exists already, so only ec tells of a failure.
        fs::create_directories((root / path).parent_path(), ec);
        if (ec || !writeWhole(root / path, bytes)) return fail(error, (root / path).string() + " cannot be written");
    }
    return true;
}

} // namespace contentpack
