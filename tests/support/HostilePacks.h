#pragma once
// What a hostile or broken game server serves, built on a content pack: small archives under
// names of its choosing, lists of any length, entries of any depth; and the deep folder trees
// an earlier version could leave behind.

#include <functional>
#include <string>

#include "contentpack/ContentPack.h"

namespace bnetest {

// "d/d/.../" of `count` folders.
std::string folderChain(size_t count, const std::string& segment = "d");

// An archive of the resource type holding one small file.
contentpack::Archive smallArchive(const std::string& type, const std::string& name,
                                  const std::string& entry = "hostile.txt");

// `count` small archives of the type "bulk_<i>.zip", or of chapters from firstChapter on
// ("chapter_<id>.zip"), appended to the pack.
void addResources(contentpack::Pack& pack, const std::string& type, int count);
void addChapters(contentpack::Pack& pack, int firstChapter, int count);

// A chain of `levels` folders "d" below root (made with its parents), one level at a time, so
// it may be deeper than any path can name. atLevel, when given, sees each folder of the chain
// open (level 0 is root, `levels` the deepest). False when a folder cannot be made.
bool makeFolderChain(const std::string& root, int levels,
                     const std::function<bool(int folder, int level)>& atLevel = nullptr);

} // namespace bnetest
