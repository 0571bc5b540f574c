#pragma once

// The platform half of SystemDialog: its texts and button layout, shown through the Java
// side's dialog calls. The Java side reports the pressed button of the dialog on top; the
// export hands the report to the main thread, where it goes to the latest dialog shown and not
// yet answered (dialogs shown over others are answered first). A dialog is kept alive from
// show until its report. Main thread only.

#include <functional>
#include <string>

#include "engine/Ref.h"

class SystemDialogAndroid : public engine::Ref {
public:
    using Callback = std::function<void(int index)>;

    // layout: a SystemDialog::DialogButtonType.
    static SystemDialogAndroid* create(const std::string& title, const std::string& message, int layout);
    // Layout 3, with the caller's labels.
    static SystemDialogAndroid* create(const std::string& title, const std::string& message,
                                       const std::string& retryLabel, const std::string& cancelLabel);
    bool init(const std::string& title, const std::string& message, int layout, const std::string& retryLabel,
              const std::string& cancelLabel);

    void setTitle(const std::string& title) { _title = title; }
    void setMessage(const std::string& message) { _message = message; }
    void setCallback(Callback callback) { _callback = std::move(callback); }

    const std::string& getTitle() const { return _title; }
    const std::string& getMessage() const { return _message; }

    // Makes the Java dialog call of the layout; false, showing nothing, for another layout.
    bool show();
    // Runs the callback with the index, then gives up the reference taken by show.
    void callback(int index);

    // The dialog that receives the next button report, null when none is waiting.
    static SystemDialogAndroid* getDialog();
    // The Java side's report, on the main thread.
    static void reportButton(int index);

private:
    std::string _title;
    std::string _message;
    std::string _retryLabel;
    std::string _cancelLabel;
    int _layout = 0;
    Callback _callback;
};
