#pragma once

// The platform's alert: a title, a message and one or two buttons, shown by the Java side over
// the game, with a retry and a cancel action. Created, shown and answered on the main thread:
// the button report from the Java side (on its own thread) is handed to the main thread before
// any action runs. A shown dialog keeps itself alive until its button is reported; one never
// shown is freed with the frame. Each dialog's setters act on its own texts.

#include <functional>
#include <string>

#include "engine/Ref.h"

class SystemDialogAndroid;

class SystemDialog : public engine::Ref {
public:
    // Presets titled "發生連線錯誤" with the message "請在良好的連線環境下\n再試一次".
    enum DialogType : int {
        CONNECTION_ERROR_OK = 0,           // one "OK" button
        CONNECTION_ERROR_RETRY_CANCEL = 1, // "取消" and "重試"
        CONNECTION_ERROR_RETRY = 2,        // one "重試" button
    };
    enum DialogButtonType : int {
        BUTTON_OK = 0,
        BUTTON_RETRY = 1,
        BUTTON_CANCEL_RETRY = 2,
        BUTTON_CUSTOM = 3, // two buttons with the caller's labels
    };
    using Callback = std::function<void()>;

    static constexpr const char* CONNECTION_ERROR_TITLE = "發生連線錯誤";
    static constexpr const char* CONNECTION_ERROR_MESSAGE = "請在良好的連線環境下\n再試一次";

    // Null for a type outside the presets.
    static SystemDialog* create(DialogType type);
    static SystemDialog* create(const std::string& title, const std::string& message, DialogButtonType layout);
    // The retry-side label runs the retry action, the cancel-side label the cancel action.
    static SystemDialog* create(const std::string& title, const std::string& message, const std::string& retryLabel,
                                const std::string& cancelLabel);
    ~SystemDialog() override;

    bool init(const std::string& title, const std::string& message, DialogButtonType layout);
    bool init(const std::string& title, const std::string& message, const std::string& retryLabel,
              const std::string& cancelLabel);
    bool initWithAndroid(const std::string& title, const std::string& message, DialogButtonType layout);
    bool initWithAndroid(const std::string& title, const std::string& message, const std::string& retryLabel,
                         const std::string& cancelLabel);

    void setTitle(const std::string& title);
    void setMessage(const std::string& message);
    void setRetryCallback(const Callback& callback) { _retryCallback = callback; }
    void setCancelCallback(const Callback& callback) { _cancelCallback = callback; }

    // Asks the Java side to show the dialog and keeps it alive until its button is reported
    // (not when its layout shows nothing).
    void show();
    // The pressed button: 0 the only button (retry for the retry-only layout, cancel
    // otherwise) or the cancel side, 1 the retry side, others nothing; then the reference taken
    // by show is given up.
    void callback(int index);

    SystemDialogAndroid* getAndroidDialog() const { return _android; }

private:
    Callback _retryCallback;
    Callback _cancelCallback;
    DialogButtonType _buttonType = BUTTON_OK;
    SystemDialogAndroid* _android = nullptr; // one reference
    int _shown = 0;                          // references taken by show, not yet given up
};
