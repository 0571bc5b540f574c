#pragma once

// The chapter, ticket and review ids of the reply to "peeping"; -1 until one arrives. Memory
// only. Main thread.

#include "engine/Ref.h"
#include "engine/Value.h"

class PeepingModel : public engine::Ref {
public:
    ENGINE_CREATE_FUNC(PeepingModel);

    virtual bool init() { return true; }
    virtual int getChapterMstID() const { return _chapterMstId; }
    virtual int getTicketMstID() const { return _ticketMstId; }
    virtual int getReviewID() const { return _reviewId; }

    static engine::ValueMap getSaveKeys();
    // An item without a "data" map is refused, with a log line, and changes nothing.
    void save(engine::ValueMap* item);
    // The ids are set in order up to the first missing key, which is logged with the data.
    void savePeepingInfo(const engine::ValueMap& data);

private:
    int _chapterMstId = -1;
    int _ticketMstId = -1;
    int _reviewId = -1;
};
