/*
 * Makes the data node autoreleased, its map empty until setButtonData.
 */
#include "ButtonWithData.h"

ButtonWithData* ButtonWithData::create() { return engine::createAutoreleased<ButtonWithData>(); }
