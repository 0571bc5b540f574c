/*
 * Selects the full-colour scrolling fragment shader, read later by initShader.
 */
#include "ScrollColorSprite.h"

ScrollColorSprite* ScrollColorSprite::create() { return createEmpty(); }

ScrollColorSprite::ScrollColorSprite() { _fragmentShaderPath = "shader/texUvOffsetCol.fsh"; }
