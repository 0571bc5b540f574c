#pragma once
// Voice codes to download URLs for the Java voice player, asked of the game server with the
// action "voiceurl" ({"codes": [...]}, answered by {"voices": [{"cd", "url"}, ...]}). The Java
// side calls on a thread of its own, which waits while the main thread, where the API client
// lives, sends the request and reads the answer; only plain copies cross back. The wait ends at
// the latest after BNE_VOICE_URL_TIMEOUT seconds (a setting, 30 unless positive) of the
// engine's clock with the failure "timeout", and an answer that comes later writes nothing.
// Called on the main thread, which would wait for itself, a call fails at once.

#include <string>
#include <unordered_map>
#include <vector>

class ZvVoiceUrlProvider {
public:
    static constexpr const char* SETTING_TIMEOUT = "BNE_VOICE_URL_TIMEOUT";
    static constexpr double DEFAULT_TIMEOUT = 30;
    static constexpr const char* ERROR_TIMEOUT = "timeout";
    static constexpr const char* ERROR_MAIN_THREAD = "called on the main thread";
    static constexpr const char* ERROR_MALFORMED = "ボイス URL API のレスポンスが不正";

    ZvVoiceUrlProvider() = delete;

    // Code to URL. No codes: success at once, nothing sent. Empty codes are left out; with none
    // left, failure with no message and nothing sent. A failed request gives its error's message;
    // a malformed answer ERROR_MALFORMED. success and errorMessage may be null.
    static std::unordered_map<std::string, std::string> getUrlsByVoiceCodes(const std::vector<std::string>& voiceCodes,
                                                                            bool* success, std::string* errorMessage);
    // The URL of the one code, "" when the answer lists none.
    static std::string getUrlByVoiceCode(const std::string& voiceCode, bool* success, std::string* errorMessage);
};
