#pragma once

// Sends the player's invitation through LINE, mail or Twitter: the share text the user model
// keeps for the service, with the player's invite code in place of every "INVITE_CODE", handed
// to the service's sender. When the service cannot be used, a popup says that its application
// is not installed. A plain object; the invite code is read once, when it is made. Main thread.

#include <string>

class UserModel;

class Invitation {
public:
    enum class invitationType : int {
        LINE = 0,
        MAIL = 1,
        TWITTER = 2,
    };

    static constexpr const char* INVITE_CODE_PLACEHOLDER = "INVITE_CODE";
    static constexpr const char* ERROR_LAYOUT = "layout/empty_prompt.json";
    static constexpr int ERROR_BUTTON_TAG = 9999;

    Invitation();
    virtual ~Invitation();

    // A service outside the three is reported and sends nothing.
    void invite(invitationType type);
    // Shown at once, and its one button closes it; without that button it is reported and not
    // shown, as nothing could close it.
    void promptError(invitationType type);
    // Every occurrence, left to right; the replacement is not searched again.
    void FindAndReplace(std::string& subject, const char* find, const char* replacement) const;

    const std::string& getInviteCode() const { return _inviteCode; }

private:
    std::string _inviteCode;
    UserModel* _userModel = nullptr; // not owned
};
