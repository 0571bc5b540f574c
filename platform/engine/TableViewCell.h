#pragma once
// A row of a table view: a node that remembers which row it shows. A cell the table no longer
// shows is reset (no row) and waits in the table's free list until the data source takes it
// again through dequeueCell.

#include <sys/types.h>

#include "engine/Node.h"

namespace engine {

class TableViewCell : public Node {
public:
    static constexpr ssize_t INVALID_INDEX = -1;

    ENGINE_CREATE_FUNC(TableViewCell)

    ssize_t getIdx() const { return _idx; }
    void setIdx(ssize_t idx) { _idx = idx; }
    // Forgets the row.
    void reset() { _idx = INVALID_INDEX; }

private:
    ssize_t _idx = INVALID_INDEX;
};

} // namespace engine
