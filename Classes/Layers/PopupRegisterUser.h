#pragma once

// Nickname registration: an edit box, the rules of a valid name and a "確定" button that checks
// the text. A valid name is confirmed (PopupConfirmNickname), sent with "changeName" and then
// announced (PopupNicknameDecided); closing the announcement hides this popup, whose removal
// reaches its own delegate. Main thread.

#include <string>

#include "BaseClasses/Popup.h"
#include "BaseClasses/PopupDelegate.h"
#include "UtilClasses/TNXHttpClientApi.h"
#include "engine/EditBox.h"

class RequestError;

class PopupRegisterUser : public Popup, public PopupDelegate, public engine::EditBoxDelegate {
public:
    static constexpr int REGISTER_TAG = 101;
    static constexpr int CONFIRM_TAG = 1000;
    static constexpr int DECIDED_TAG = 1001;
    static constexpr int ERROR_LABEL_TAG = 2000;
    static constexpr int NAME_WIDTH = 6;
    static constexpr int MAX_LENGTH = 100;
    static constexpr const char* PLACEHOLDER = "請輸入";
    static constexpr const char* LENGTH_MESSAGE = "請以全形6文字・半形12文字以内的形式輸入";
    static constexpr const char* OK_TEXT = "確定";
    static constexpr const char* BUTTON_IMAGE = "common/button/common_button_bass.png";
    static constexpr const char* INPUT_BACKGROUND =
        "md/common/nine_patch/nine_patch_background/nine_patch_background_brown_2_round_25.png";

    static PopupRegisterUser* createFromJsonFile(const std::string& path, bool isCentered,
                                                 const engine::ValueMap& arguments, bool isLayoutFromServer);
    ~PopupRegisterUser() override;
    bool initWithJson(const std::string& path, bool isCentered, const engine::ValueMap& arguments,
                      bool isLayoutFromServer);

    void onShown() override { Popup::onShown(); }

    void popupRemoved(Popup* popup) override;
    void editBoxEditingDidBegin(engine::EditBox* editBox) override { (void)editBox; }
    void editBoxEditingDidEnd(engine::EditBox* editBox) override;
    void editBoxTextChanged(engine::EditBox* editBox, const std::string& text) override {
        (void)editBox;
        (void)text;
    }
    void editBoxReturn(engine::EditBox* editBox) override;

    engine::EditBox* getEditBox() const { return _editBox; }
    TNXButton* getOkButton() const { return _okButton; }
    const std::string& getNickname() const { return _nickname; }

private:
    void drawTouchableTextinputBG();
    void userConfirmed();
    void onResponseAPI(TNXHttpClientApi::UpdateType type, RequestError* error);

    TNXHttpClientApi* _apiClient = nullptr; // one reference
    std::string _nickname;
    engine::EditBox* _editBox = nullptr;   // child of the content layer
    TNXButton* _okButton = nullptr;        // child of the content layer
    engine::Node* _contentLayer = nullptr; // not owned
};
