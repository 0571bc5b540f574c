#pragma once
// Pictures for the files a target's input names: real PNG bytes, so that what names them reaches
// the decoding and the textures behind it.

#include <string>

namespace bnefuzz {

// A PNG of one opaque colour.
std::string pngPicture(int width, int height);

} // namespace bnefuzz
