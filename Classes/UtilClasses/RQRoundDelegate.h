#pragma once
// Receives the install identifier the Java side produced, on the main thread.

#include <string>

class RQRoundDelegate {
public:
    virtual ~RQRoundDelegate() = default;
    virtual void didCompleteLoadingForRQID(const std::string&) {}
};
