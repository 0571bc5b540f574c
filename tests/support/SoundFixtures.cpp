/*
 * Writes the whole "sound" archive, but of "common" only its sound folder.
 */
#include "SoundFixtures.h"

#include "PackFixtures.h"

namespace bnetest {

void writePackSounds(const std::string& root) {
    writeArchiveFiles(root, "sound", "sound/");
    writeArchiveFiles(root, "common", "common/sound/");
}

} // namespace bnetest
