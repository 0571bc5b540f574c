#pragma once
// A built pack kept in a file, so that a host started again on the same sources and the same
// builder reads it instead of generating its pictures and sounds and zipping it anew.

#include <string>

#include "contentpack/ContentPack.h"

namespace contentpack {

// The version of what a pack is built from: a digest of every file under the sources' folder
// (names and bytes) and of the running program, whose builder made the pack. Empty when the
// folder cannot be read.
std::string contentVersion(const std::string& contentDir);

// The pack saved in the file for that version; false (pack untouched) when there is none, it is
// of another version, or it is damaged.
bool loadPack(const std::string& file, const std::string& version, Pack& pack);

// Replaces the file (its folder made when missing) in one step; false when it cannot be written.
bool savePack(const std::string& file, const std::string& version, const Pack& pack);

} // namespace contentpack
