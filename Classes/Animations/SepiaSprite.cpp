/*
 * Selects the sepia fragment shader, which initShader reads after construction.
 */
#include "SepiaSprite.h"

SepiaSprite* SepiaSprite::create() { return createEmpty(); }

SepiaSprite::SepiaSprite() { _fragmentShaderPath = "shader/sepia.fsh"; }
