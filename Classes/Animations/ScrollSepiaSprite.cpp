/*
 * Selects the sepia scrolling fragment shader, read later by initShader.
 */
#include "ScrollSepiaSprite.h"

ScrollSepiaSprite* ScrollSepiaSprite::create() { return createEmpty(); }

ScrollSepiaSprite::ScrollSepiaSprite() { _fragmentShaderPath = "shader/texUvOffsetSepia.fsh"; }
