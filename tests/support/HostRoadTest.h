#pragma once
// The host's road as bne-host runs it (--fast), in a data folder of the test's own; the road
// starts and ends the engine itself. And what a road leaves there for the next one.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "PackFixtures.h"
#include "TempDir.h"
#include "contentpack/ContentPack.h"
#include "host/Road.h"

namespace bnetest {

// What a road leaves that a later road reads: the resource database's records and every file
// unpacked into the writable folder (the manifest, which names the server's address, and the
// databases with their WAL files aside).
struct Installed {
    std::vector<std::string> typeTimes;
    std::vector<std::string> chapterTimes;
    std::vector<std::string> queued;
    std::vector<std::string> createTimes;
    std::map<std::string, std::string> files; // relative path -> bytes

    bool operator==(const Installed& o) const {
        return typeTimes == o.typeTimes && chapterTimes == o.chapterTimes && queued == o.queued &&
               createTimes == o.createTimes && files == o.files;
    }
};

class HostRoadTest : public ::testing::Test {
protected:
    void SetUp() override;

    struct Outcome {
        int status;
        std::string failure;
        std::vector<std::string> lines;
        std::vector<host::RoadEvent> events;
        bool has(const std::string& text) const;
        std::vector<host::RoadEvent> eventsOf(host::RoadEvent::Kind kind) const;
    };

    Outcome run(host::Options options, const host::Road::ProgressObserver& observer = nullptr) {
        return runIn(_data, std::move(options), observer);
    }
    // listener hears each event with the road that saw it.
    static Outcome runIn(const TempDir& data, host::Options options,
                         const host::Road::ProgressObserver& observer = nullptr,
                         const std::atomic<bool>* interrupt = nullptr,
                         const std::function<void(host::Road&, const host::RoadEvent&)>& listener = nullptr);

    // The rows of a query on one of the road's databases, each row's columns joined by "|".
    std::vector<std::string> rows(const std::string& database, const std::string& sql) {
        return rowsIn(_data, database, sql);
    }
    static std::vector<std::string> rowsIn(const TempDir& data, const std::string& database, const std::string& sql);

    static Installed installed(const TempDir& data);

    // Options whose script is the text, written to a file of the test's own.
    host::Options scripted(const std::string& text);
    // The events' ids, in order.
    static std::vector<int> ids(const std::vector<host::RoadEvent>& events);

    TempDir _data;
    TempDir _scripts;
    int _scriptCount = 0;
};

} // namespace bnetest
