#pragma once

// Observer of a resource download's progress. The reports come from the HTTP worker thread.

class ResourceDownloadClientDelegate {
public:
    virtual ~ResourceDownloadClientDelegate() = default;
    virtual void didDownloadProgress(int count, int total) { (void)count, (void)total; }
    virtual void didDownloadProgressDetail(double done, double total) { (void)done, (void)total; }
};
