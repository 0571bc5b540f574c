#include "SystemDialog.h"

#include "SystemDialogAndroid.h"
#include "engine/MainThread.h"

SystemDialog* SystemDialog::create(DialogType type) {
    switch (type) {
    case CONNECTION_ERROR_OK: return create(CONNECTION_ERROR_TITLE, CONNECTION_ERROR_MESSAGE, BUTTON_OK);
    case CONNECTION_ERROR_RETRY_CANCEL:
        return create(CONNECTION_ERROR_TITLE, CONNECTION_ERROR_MESSAGE, BUTTON_CANCEL_RETRY);
    case CONNECTION_ERROR_RETRY: return create(CONNECTION_ERROR_TITLE, CONNECTION_ERROR_MESSAGE, BUTTON_RETRY);
    }
    return nullptr;
}

SystemDialog* SystemDialog::create(const std::string& title, const std::string& message, DialogButtonType layout) {
    return engine::createAutoreleased<SystemDialog>(title, message, layout);
}

SystemDialog* SystemDialog::create(const std::string& title, const std::string& message, const std::string& retryLabel,
                                   const std::string& cancelLabel) {
    return engine::createAutoreleased<SystemDialog>(title, message, retryLabel, cancelLabel);
}

SystemDialog::~SystemDialog() {
    if (!_android) return;
    // The platform half may outlive this dialog (it is released with the frame): it must not
    // call back into it.
    _android->setCallback(nullptr);
    _android->release();
}

bool SystemDialog::init(const std::string& title, const std::string& message, DialogButtonType layout) {
    _buttonType = layout;
    return initWithAndroid(title, message, layout);
}

bool SystemDialog::init(const std::string& title, const std::string& message, const std::string& retryLabel,
                        const std::string& cancelLabel) {
    return initWithAndroid(title, message, retryLabel, cancelLabel);
}

bool SystemDialog::initWithAndroid(const std::string& title, const std::string& message, DialogButtonType layout) {
    _android = SystemDialogAndroid::create(title, message, layout);
    if (!_android) return false;
    _android->retain();
    _android->setCallback([this](int index) { callback(index); });
    return true;
}

bool SystemDialog::initWithAndroid(const std::string& title, const std::string& message, const std::string& retryLabel,
                                   const std::string& cancelLabel) {
    _android = SystemDialogAndroid::create(title, message, retryLabel, cancelLabel);
    if (!_android) return false;
    _android->retain();
    _android->setCallback([this](int index) { callback(index); });
    return true;
}

void SystemDialog::setTitle(const std::string& title) { _android->setTitle(title); }

void SystemDialog::setMessage(const std::string& message) { _android->setMessage(message); }

void SystemDialog::show() {
    ENGINE_ASSERT_MAIN_THREAD();
    if (!_android->show()) return;
    retain();
    ++_shown;
}

void SystemDialog::callback(int index) {
    Callback action;
    if (index == 0) action = _buttonType == BUTTON_RETRY ? _retryCallback : _cancelCallback;
    if (index == 1) action = _retryCallback;
    if (action) action();
    if (_shown > 0) {
        --_shown;
        autorelease();
    }
}
