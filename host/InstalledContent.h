#pragma once
// What a download run left in the writable folder, as the game will read it: the files of
// each resource type and story chapter, and every picture decoded the way the game decodes it
// (decrypted when its path is on the encrypted list, or when it belongs to an animation project). Folders deeper than
// the game unpacks are counted, not walked, so the walk's memory and descriptors are bounded whatever the tree. Main
// thread (it reads through the engine's file utilities).

#include <string>
#include <vector>

namespace host {

struct InstalledContent {
    struct Folder {
        std::string name; // "sound", "story/1"
        int files = 0;
    };
    std::vector<Folder> folders; // by name
    int pictures = 0;
    int encryptedPictures = 0;       // of which decrypted first
    std::vector<std::string> broken; // pictures that do not decode, by relative path
    int skippedFolders = 0;          // folders deeper than the game unpacks, not looked into

    // Looks at every folder under the writable path except the ones given (the host's own).
    static InstalledContent inspect(const std::string& writablePath, const std::vector<std::string>& skip = {});
    const Folder* folder(const std::string& name) const;
};

} // namespace host
