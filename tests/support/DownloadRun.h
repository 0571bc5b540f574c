#pragma once
// For tests of resource and chapter runs: archives as the server serves them, and a delegate
// that records what a run reported, from which thread, with its finish callback.

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "UtilClasses/ResourceDownloadClient.h"
#include "UtilClasses/ResourceDownloadClientDelegate.h"
#include "ZipWriter.h"

namespace bnetest {

// The bytes of a zip archive holding the entries; empty when minizip refuses.
std::string zipBytes(const std::vector<ZipMember>& entries);

class RunRecorder : public ResourceDownloadClientDelegate {
public:
    struct Report {
        bool count = false; // didDownloadProgress; otherwise didDownloadProgressDetail
        double done = 0;
        double total = 0;
        bool onMainThread = false;
    };

    void didDownloadProgress(int count, int total) override;
    void didDownloadProgressDetail(double done, double total) override;

    // The run's finish callback; it wakes the main loop when it runs on another thread.
    ResourceDownloadClient::didFinishDownloadCallback finished();

    // Runs inside every count report, on the reporting thread.
    void onCount(std::function<void(int count, int total)> check) { _onCount = std::move(check); }

    std::vector<Report> reports() const;
    std::vector<std::pair<int, int>> counts() const;
    // The byte reports (done, total) in order.
    std::vector<std::pair<double, double>> bytes() const;
    int finishes() const;
    bool finishedOnMainThread() const;

private:
    mutable std::mutex _mutex;
    std::vector<Report> _reports;
    std::function<void(int, int)> _onCount;
    int _finishes = 0;
    bool _finishedOnMain = false;
};

} // namespace bnetest
