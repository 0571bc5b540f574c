/*
 * Empties the item list; the other fields keep their values.
 */
#include "ProgressModel.h"

bool ProgressModel::init() {
    _items.clear();
    return true;
}
