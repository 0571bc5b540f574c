/*
 * Passes the URL and the failure message to AndroidShareManager and returns its answer.
 */
#include "Share.h"

#include "AndroidShareManager.h"

bool Share::openURL(const std::string& url, const std::string& failureMessage) {
    return AndroidShareManager::openURL(url, failureMessage);
}
