#pragma once
// The host's Java side: the stand-ins of the running JVM answer what the phone's Java side
// would (the server bases, the device facts), and their records tell what the library asked
// of it (dialogs shown). Needs a started JVM.

#include <string>
#include <vector>

namespace host {

class JavaSide {
public:
    // Every later call of the stand-in method ("UtilityAndroid.getApiUrl") answers the value.
    static void answer(const std::string& key, const std::string& value);
    static void answer(const std::string& key, int value);
    static void answer(const std::string& key, double value);

    // The simulated seconds the opening movie plays before the activity reports its end.
    static constexpr double kMovieSeconds = 3.0;

    // The agreement dialog's answers the player can give at once ("AppActivity.agreementAnswer").
    static constexpr int kAgreementAccepted = 1;
    static constexpr int kAgreementRefused = 2;

    // The answers of a device talking to the server at apiBase; its movies play kMovieSeconds,
    // and its player accepts the agreement.
    static void actAsDevice(const std::string& apiBase, const std::string& webBase, const std::string& deviceId,
                            const std::string& cachePath);

    // The string arguments of every call of the key so far, oldest first.
    static std::vector<std::vector<std::string>> calls(const std::string& key);
};

} // namespace host
