/*
 * Packs zip archives into memory and records what a download run reports. Both progress methods
 * append to one list, tagged by kind and thread, and the finish callback counts completions;
 * counts() and bytes() filter that list afterwards. One mutex guards the list and the finish
 * state, as reports may come from another thread while the test reads.
 */
#include "DownloadRun.h"

#include "GameServerTest.h"
#include "TempDir.h"
#include "engine/MainThread.h"

namespace bnetest {

std::string zipBytes(const std::vector<ZipMember>& entries) {
    TempDir dir;
    const std::string path = dir / "archive.zip";
    return writeZip(path, entries) ? readFile(path) : std::string();
}

void RunRecorder::didDownloadProgress(int count, int total) {
    std::function<void(int, int)> check;
    {
        // The check is copied under the lock but called after its release, so it may itself call
        // reports() or counts(); with this non-recursive mutex still held, that would deadlock.
        std::lock_guard<std::mutex> lock(_mutex);
        _reports.push_back({true, double(count), double(total), engine::isMainThread()});
        check = _onCount;
    }
    if (check) check(count, total);
}

void RunRecorder::didDownloadProgressDetail(double done, double total) {
    std::lock_guard<std::mutex> lock(_mutex);
    _reports.push_back({false, done, total, engine::isMainThread()});
}

ResourceDownloadClient::didFinishDownloadCallback RunRecorder::finished() {
    // The callback captures a bare this, so the recorder must outlive the run.
    return [this] {
        bool onMain = engine::isMainThread();
        {
            std::lock_guard<std::mutex> lock(_mutex);
            ++_finishes;
            _finishedOnMain = onMain;
        }
        if (!onMain) wakeMainLoop();
    };
}

std::vector<RunRecorder::Report> RunRecorder::reports() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _reports;
}

std::vector<std::pair<int, int>> RunRecorder::counts() const {
    std::vector<std::pair<int, int>> counts;
    // reports() returns a copy, so the loop runs over one snapshot without holding the mutex.
    for (const Report& report : reports())
        if (report.count) counts.emplace_back(int(report.done), int(report.total));
    return counts;
}

std::vector<std::pair<double, double>> RunRecorder::bytes() const {
    std::vector<std::pair<double, double>> bytes;
    for (const Report& report : reports())
        if (!report.count) bytes.emplace_back(report.done, report.total);
    return bytes;
}

int RunRecorder::finishes() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _finishes;
}

bool RunRecorder::finishedOnMainThread() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _finishedOnMain;
}

} // namespace bnetest
