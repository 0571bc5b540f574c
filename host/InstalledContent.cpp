/*
 * Takes stock of the writable folder by walking it and decoding its pictures. inspect() first
 * gathers the top folders, with "story" replaced by its chapters, then lists the files of each
 * folder, and only then decodes the pictures among them. Names are sorted at each stage, since
 * directory iteration has no set order, so the same tree gives the same result.
 */
#include "InstalledContent.h"

#include <algorithm>
#include <filesystem>

#include "UtilClasses/BaseImage.h"
#include "UtilClasses/SSImageDecoder.h"
#include "UtilClasses/ZipClient.h"

namespace fs = std::filesystem;

namespace host {

namespace {

// The comparison is case-sensitive and sees only the last extension: "a.PNG" and "a.png.zip" are
// not pictures here.
bool isPicture(const fs::path& path) {
    std::string extension = path.extension().string();
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

} // namespace

InstalledContent InstalledContent::inspect(const std::string& writablePath, const std::vector<std::string>& skip) {
    InstalledContent content;
    const fs::path root(writablePath);
    std::error_code ec;
    std::vector<fs::path> tops;
    // If the folder cannot be opened, ec takes the error and the loop has no entries, so the
    // result is empty. Files lying directly in the root are not counted.
    for (const auto& entry : fs::directory_iterator(root, ec))
        if (entry.is_directory() && !entry.is_symlink() &&
            std::find(skip.begin(), skip.end(), entry.path().filename().string()) == skip.end())
            tops.push_back(entry.path());
    std::sort(tops.begin(), tops.end());
    // "story" holds one folder per chapter.
    std::vector<fs::path> folders;
    for (const fs::path& top : tops) {
        if (top.filename() != "story") {
            folders.push_back(top);
            continue;
        }
        std::vector<fs::path> chapters;
        for (const auto& entry : fs::directory_iterator(top, ec))
            if (entry.is_directory() && !entry.is_symlink()) chapters.push_back(entry.path());
        // The order is that of text, not of numbers: "story/10" comes before "story/2".
        std::sort(chapters.begin(), chapters.end());
        folders.insert(folders.end(), chapters.begin(), chapters.end());
    }
    SSImageDecoder animationDecoder;
    for (const fs::path& folder : folders) {
        Folder f{folder.lexically_relative(root).generic_string(), 0};
        std::vector<std::string> relatives;
        // An error while advancing ends the walk of this folder; the files found until then are
        // still counted and decoded.
        for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (it->is_directory() && !it->is_symlink() && it.depth() >= int(ZipClient::MAX_ENTRY_FOLDERS)) {
                // Deeper than the game unpacks: not the game's, and a walk into it would cost
                // memory and descriptors with every level.
                it.disable_recursion_pending();
                ++content.skippedFolders;
            } else if (it->is_regular_file() && !it->is_symlink()) {
                relatives.push_back(it->path().lexically_relative(root).generic_string());
            }
        }
        std::sort(relatives.begin(), relatives.end());
        for (const std::string& relative : relatives) {
            ++f.files;
            if (!isPicture(relative)) continue;
            // Counted before decoding, so a broken picture is in this total as well as in the
            // broken list.
            ++content.pictures;
            // The relative name, as the game passes it: the pattern test sees it, and the
            // search paths find the downloaded file first.
            if (relative.rfind("spritestudio/", 0) == 0) {
                // An animation project's picture: the animation kit's decoder decrypts each one.
                ++content.encryptedPictures;
                // The returned image is this code's to release, and may be null; null and a width
                // of 0 both count as broken.
                engine::Image* image = animationDecoder.decryptImageFile(relative);
                if (!image || image->getWidth() <= 0) content.broken.push_back(relative);
                if (image) image->release();
                continue;
            }
            if (BaseImage::isEncryptedPath(relative)) ++content.encryptedPictures;
            BaseImage image;
            if (!image.initWithImageFile(relative) || image.getWidth() <= 0) content.broken.push_back(relative);
        }
        content.folders.push_back(std::move(f));
    }
    return content;
}

// The pointer leads into folders and holds while that vector is unchanged. "story/1" can be found,
// but "story" alone gives null, as only its chapters are listed.
const InstalledContent::Folder* InstalledContent::folder(const std::string& name) const {
    for (const Folder& f : folders)
        if (f.name == name) return &f;
    return nullptr;
}

} // namespace host
