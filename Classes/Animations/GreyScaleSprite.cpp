/*
 * Selects the grey-scale fragment shader, which initShader reads after construction.
 */
#include "GreyScaleSprite.h"

GreyScaleSprite* GreyScaleSprite::create() { return createEmpty(); }

GreyScaleSprite::GreyScaleSprite() { _fragmentShaderPath = "shader/greyScale.fsh"; }
