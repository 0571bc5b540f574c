/*
 * Selects the grey-scale scrolling fragment shader, read later by initShader.
 */
#include "ScrollGreyScaleSprite.h"

ScrollGreyScaleSprite* ScrollGreyScaleSprite::create() { return createEmpty(); }

ScrollGreyScaleSprite::ScrollGreyScaleSprite() { _fragmentShaderPath = "shader/texUvOffsetGreyScale.fsh"; }
