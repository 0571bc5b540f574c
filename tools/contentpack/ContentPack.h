#pragma once
// The sample content pack built from content/: its sources are JSON master data, layouts,
// story chapters and a calendar, and pack.json, which names the archives and describes the
// pictures to generate:
//   {"created_at": <int>,
//    "resources": ["sound", ...],       one archive per type: the files under content/<type>/
//    "story": [1, 2], "otherstory": [], one archive per chapter: the files under content/story/<id>/
//    "images": [{"path", "width", "height", "colors": ["RRGGBB" or "RRGGBBAA", x2], "pattern"}],
//    "sounds": [{"path", "seconds", "notes": [Hz, ...], "sample_rate", "channels"}],
//    "voices": [{"cd", then the keys of a sound but "path"}]}
// A picture or a sound goes into the archive whose folder its path begins with, or, when its
// path begins with "package/", into the application package; one whose path begins with "web/" is
// no part of either: the double serves it at "/" + its path, as the web server serves the pages'
// pictures (the players' avatars). content/package/ holds the
// package's other files (shaders, particle descriptions): they are installed, not downloaded.
// A voice is no part of any archive either: it is an MP3, encrypted with the resource key and IV,
// that the voice server serves by its voice code.
// content/server/<action>.json is no part of any archive: it is the "data" the game-server double answers that action
// with
// ("%BASE%" in it stands for the server's address).

#include <map>
#include <string>
#include <vector>

#include "contentpack/Archive.h"
#include "contentpack/Images.h"
#include "contentpack/Manifest.h"
#include "contentpack/Sounds.h"

namespace contentpack {

// Where bne-contentpack says the archives are served unless told otherwise; the game-server
// double builds its own manifest for the address it listens on.
inline constexpr const char* kDefaultArchiveBaseUrl = "http://127.0.0.1:8080/resource/";

// The sources the build was configured with.
inline constexpr const char* kContentDir = BNE_CONTENT_DIR;

struct Pack {
    std::vector<Archive> archives;              // the resource types in pack.json order, then the chapters
    std::vector<ImageRecipe> images;            // the pictures of the archives (the package's are files of it)
    std::vector<SoundRecipe> sounds;            // the sounds of the archives
    std::map<std::string, std::string> package; // the application package: path -> bytes
    std::map<std::string, std::string> answers; // action -> the JSON text of its "data"
    std::map<std::string, std::string> voices;  // voice code -> the encrypted MP3
    std::map<std::string, std::string> web;     // path below "web/" -> the bytes served there

    const Archive* find(const std::string& name) const;
};

// False with a message naming the file and the fault when pack.json or a source is missing or
// malformed, or a picture belongs to no archive.
bool buildPack(const std::string& contentDir, Pack& pack, std::string& error);

// Writes every archive, "version.json" for the base URL and "manifest.json" (its plain text,
// to read) into the folder, made when missing, the voices as "voice/<code>.mp3" and the
// application package under "package/".
bool writePack(const Pack& pack, const std::string& outDir, const std::string& archiveBaseUrl, std::string& error);

// Writes the application package's files under the folder (made when missing).
bool writePackage(const Pack& pack, const std::string& packageDir, std::string& error);

} // namespace contentpack
