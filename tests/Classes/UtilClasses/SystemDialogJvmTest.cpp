// System dialogs over the Java stand-in: what the Java side is asked to show, and which action
// a button reported from a Java thread runs, on the main thread.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JvmTest.h"
#include "UtilClasses/SystemDialog.h"
#include "UtilClasses/SystemDialogAndroid.h"
#include "engine/MainThread.h"

using bnetest::JavaCall;
using bnetest::JavaValue;
using bnetest::StandIns;
using engine::test::runFrames;

namespace {

// JNI wants class names with slashes. press() reports buttons to the native method of this class.
constexpr const char* kUtility = "org/brivel/nativeengine/UtilityAndroid";
const std::string kTitle = "發生連線錯誤";
const std::string kMessage = "請在良好的連線環境下\n再試一次";

// Drives dialogs from both ends: attach() gives a dialog actions that write down what ran,
// lastShown() reads what Java was asked to display, and press() plays the button.
class SystemDialogJvmTest : public bnetest::JvmTest {
protected:
    // What the dialog's actions did, and whether each ran on the main thread.
    struct Actions {
        std::vector<std::string> ran;
        // Set with |= and so sticky: one action on a wrong thread marks the whole record.
        bool offMainThread = false;
    };

    // The actions keep a reference to the record, so it must outlive the dialog's last button
    // report.
    void attach(SystemDialog* dialog, Actions& actions) {
        dialog->setRetryCallback([&actions] {
            actions.ran.push_back("retry");
            actions.offMainThread |= !engine::isMainThread();
        });
        dialog->setCancelCallback([&actions] {
            actions.ran.push_back("cancel");
            actions.offMainThread |= !engine::isMainThread();
        });
    }

    // The Java side reports a button from a thread of its own; nothing runs until the main
    // thread's queue does.
    void press(int index, Actions* actions = nullptr) {
        size_t before = actions ? actions->ran.size() : 0;
        auto call = bnetest::JavaThreadCall::start("dialog-button", kUtility, "onDialogButton", {int32_t(index)});
        call.wait();
        EXPECT_EQ(call.error(), "");
        // Once wait() has returned the native call is over, and no frame has run since. An entry
        // added by now can't have come from the main thread's queue.
        if (actions) {
            EXPECT_EQ(actions->ran.size(), before) << "an action ran on the Java thread";
        }
        runFrames(1);
    }

    // No call gives an empty list, so a comparison fails plainly instead of reading a missing
    // record.
    static std::vector<JavaValue> lastShown(const std::string& method) {
        std::vector<JavaCall> calls = StandIns::calls("UtilityAndroid." + method);
        return calls.empty() ? std::vector<JavaValue>{} : calls.back().args;
    }
};

} // namespace

// Java receives title, message and then the labels. With two buttons the cancel label comes before
// the retry label.
TEST_F(SystemDialogJvmTest, PresetsShowTheirButtonsAndUnknownTypesGiveNull) {
    SystemDialog::create(SystemDialog::CONNECTION_ERROR_OK)->show();
    EXPECT_EQ(lastShown("showDialog"), (std::vector<JavaValue>{kTitle, kMessage, "OK"}));
    SystemDialog::create(SystemDialog::CONNECTION_ERROR_RETRY_CANCEL)->show();
    EXPECT_EQ(lastShown("showRetryAndCancelDialog"), (std::vector<JavaValue>{kTitle, kMessage, "取消", "重試"}));
    SystemDialog::create(SystemDialog::CONNECTION_ERROR_RETRY)->show();
    EXPECT_EQ(lastShown("showRetryDialog"), (std::vector<JavaValue>{kTitle, kMessage, "重試"}));

    EXPECT_EQ(SystemDialog::create(static_cast<SystemDialog::DialogType>(7)), nullptr);
    EXPECT_EQ(SystemDialog::create(static_cast<SystemDialog::DialogType>(-1)), nullptr);
    // The three dialogs shown above still wait, and a report ends one of them.
    for (int i = 0; i < 3; ++i) press(0);
}

TEST_F(SystemDialogJvmTest, EachButtonRunsItsActionOnTheMainThread) {
    // Index 0 means cancel and 1 means retry, so the OK button runs the cancel action. The dialog
    // with a lone retry button takes both as retry. Other indexes run nothing but, as the last
    // check shows, still end the dialog.
    const struct {
        SystemDialog::DialogType type;
        int button;
        std::vector<std::string> ran;
    } cases[] = {
        {SystemDialog::CONNECTION_ERROR_OK, 0, {"cancel"}},
        {SystemDialog::CONNECTION_ERROR_OK, 1, {"retry"}},
        {SystemDialog::CONNECTION_ERROR_RETRY_CANCEL, 0, {"cancel"}},
        {SystemDialog::CONNECTION_ERROR_RETRY_CANCEL, 1, {"retry"}},
        {SystemDialog::CONNECTION_ERROR_RETRY, 0, {"retry"}},
        {SystemDialog::CONNECTION_ERROR_RETRY, 1, {"retry"}},
        {SystemDialog::CONNECTION_ERROR_RETRY, 2, {}},
        {SystemDialog::CONNECTION_ERROR_RETRY_CANCEL, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " button " + std::to_string(c.button));
        Actions actions;
        SystemDialog* dialog = SystemDialog::create(c.type);
        attach(dialog, actions);
        dialog->show();
        press(c.button, &actions);
        EXPECT_EQ(actions.ran, c.ran);
        EXPECT_FALSE(actions.offMainThread);
        EXPECT_EQ(SystemDialogAndroid::getDialog(), nullptr) << "every report ends the dialog";
    }
}

TEST_F(SystemDialogJvmTest, MessagesAndCustomLabels) {
    SystemDialog* dialog = SystemDialog::create(SystemDialog::CONNECTION_ERROR_RETRY_CANCEL);
    dialog->setMessage("伺服器訊息");
    dialog->show();
    EXPECT_EQ(lastShown("showRetryAndCancelDialog"), (std::vector<JavaValue>{kTitle, "伺服器訊息", "取消", "重試"}));
    // Ends the first dialog, which has no actions, so that it doesn't wait beneath the next one.
    press(0);

    Actions actions;
    // create takes the retry label before the cancel label; Java gets them the other way round.
    dialog = SystemDialog::create("資料下載", "遊戲資料獲取中。", "是", "否");
    attach(dialog, actions);
    dialog->setTitle("標題");
    dialog->show();
    EXPECT_EQ(lastShown("showRetryAndCancelDialog"), (std::vector<JavaValue>{"標題", "遊戲資料獲取中。", "否", "是"}));
    press(1, &actions);
    EXPECT_EQ(actions.ran, std::vector<std::string>{"retry"});
}

TEST_F(SystemDialogJvmTest, AShownDialogLivesUntilItsButtonAndOneWithoutActionsEndsQuietly) {
    SystemDialog* dialog = SystemDialog::create(SystemDialog::CONNECTION_ERROR_OK);
    dialog->retain();
    dialog->show();
    // The frame drops the reference that create left to the autorelease pool. The test's own and
    // the one taken by show() remain, and the button gives back the latter.
    runFrames(1);
    EXPECT_EQ(dialog->getReferenceCount(), 2u) << "ours and the one show took";
    press(0);
    EXPECT_EQ(dialog->getReferenceCount(), 1u);
    dialog->release();
}

// Shown dialogs wait in a stack: a report goes to the newest, and the one below answers the next
// report. A dialog joins the stack in show(), not in create().
TEST_F(SystemDialogJvmTest, ReportsGoToTheDialogShownLastAndNeverToOneNotShown) {
    Actions first, second, unshown;
    SystemDialog* a = SystemDialog::create(SystemDialog::CONNECTION_ERROR_RETRY);
    attach(a, first);
    a->setMessage("a");
    a->show();
    // Created after a was shown, never shown, freed with the frame.
    SystemDialog* c = SystemDialog::create(SystemDialog::CONNECTION_ERROR_RETRY);
    attach(c, unshown);
    c->setMessage("c");
    runFrames(1);
    press(0, &first);
    EXPECT_EQ(first.ran, std::vector<std::string>{"retry"});
    EXPECT_TRUE(unshown.ran.empty());
    EXPECT_EQ(lastShown("showRetryDialog"), (std::vector<JavaValue>{kTitle, "a", "重試"}));

    // One shown over the other is answered first.
    first.ran.clear();
    // The first press reaches b and its retry. The second reaches a, still waiting below, and its
    // cancel.
    a = SystemDialog::create(SystemDialog::CONNECTION_ERROR_RETRY_CANCEL);
    attach(a, first);
    a->show();
    SystemDialog* b = SystemDialog::create(SystemDialog::CONNECTION_ERROR_RETRY_CANCEL);
    attach(b, second);
    b->show();
    press(1, &second);
    EXPECT_EQ(second.ran, std::vector<std::string>{"retry"});
    EXPECT_TRUE(first.ran.empty());
    press(0, &first);
    EXPECT_EQ(first.ran, std::vector<std::string>{"cancel"});

    // Nothing waits: the report does nothing.
    press(1);
    EXPECT_EQ(second.ran.size(), 1u);
}

// The action opens a new dialog while the old one is being ended, and that end must not take the
// new one with it.
TEST_F(SystemDialogJvmTest, ARetryActionMayShowTheNextDialog) {
    int shown = 0;
    // It hands itself on as the next dialog's action and captures itself by reference, so it has
    // to live until the last press. The direct call and the first press show a dialog each; the
    // second press raises shown to 3 and stops there; the third finds nothing waiting.
    std::function<void()> again = [&] {
        if (++shown > 2) return;
        SystemDialog* next = SystemDialog::create(SystemDialog::CONNECTION_ERROR_RETRY);
        next->setRetryCallback(again);
        next->show();
    };
    again();
    press(0);
    press(0);
    press(0);
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(StandIns::calls("UtilityAndroid.showRetryDialog").size(), 2u);
    EXPECT_EQ(SystemDialogAndroid::getDialog(), nullptr);
}
