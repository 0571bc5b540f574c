#pragma once

// What a popup tells its owner: it has appeared, it starts to close, it has gone.

class Popup;

class PopupDelegate {
public:
    virtual ~PopupDelegate() = default;
    virtual void popupWillRemove(Popup* popup) { (void)popup; }
    virtual void popupRemoved(Popup* popup) { (void)popup; }
    virtual void popupShown(Popup* popup) { (void)popup; }
};
