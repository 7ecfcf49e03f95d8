#pragma once

// The "+" menu of the messages, work and "me" tabs: start a group chat,
// clock in, create a task, start an approval, scan a QR code, mark
// everything read. The menu is built afresh each time it opens; the entries
// that need a company appear only while the member has a current company.
//
// The people picker and the creation of a discussion belong to features
// that plug themselves in (setPeoplePicker, setDiscussCreator); while one is
// missing, "发起群聊" says so instead of pretending.

#include "Core/Controls/QVRBasePupopItem.h"
#include "ui/NavigationController.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

#include "Core/Controls/QVRShortcutsPupopViewController.h"
class ViewController;

class MainShortcutTool {
public:
    using SelectCallback = std::function<void()>;
    static inline const QString kMarkMessagesReadedNotification = QStringLiteral("MarkMessagesReadedNotification");
    static constexpr int kLargeMeeting = 100;

    // The picker's answer: null when the user left it, else the member ids
    // chosen besides the fixed ones; `picker` is the picker's own screen.
    using PickerResult = std::function<void(const std::optional<QStringList> &mids, ViewController *picker)>;
    // owner, title, the fixed member (shown chosen, cannot be removed),
    // picker type, answer.
    using PeoplePicker = std::function<void(ViewController *owner, const QString &title, const QString &fixedMid,
                                            int type, PickerResult result)>;
    // Creates the discussion on the server and calls `made` when it exists.
    using DiscussCreator = std::function<void(const QStringList &mids, const QString &coId,
                                              NavigationController *navigation, std::function<void()> made)>;
    static void setPeoplePicker(PeoplePicker picker);
    static void setDiscussCreator(DiscussCreator creator);
    // The plugged-in creator; empty while the discussion feature is absent.
    static DiscussCreator discussCreator();

    MainShortcutTool(ViewController *viewController, SelectCallback selectAction);
    ~MainShortcutTool();

    void showOrHide();
    void hide();
    void setupPupopView(ViewController *viewController, SelectCallback selectAction);

    ViewController *viewController() const { return m_viewController; }
    QVRShortcutsPupopViewController *pupopView() const { return m_pupopView; }

    // The entries for a member with or without a current company.
    QList<QVRBasePupopItemPtr> menuItems(bool hasCompany);

    // What the picker's answer leads to (public for the tests).
    void handlePickerResult(const std::optional<QStringList> &mids, ViewController *picker);

private:
    void startGroupChat();
    void openClockIn();
    void openNewTask();
    void openApproval();
    void openScanner();
    void createDiscuss(const QStringList &mids, ViewController *picker);

    QPointer<ViewController> m_viewController;
    SelectCallback m_selectCallback;
    QPointer<QVRShortcutsPupopViewController> m_pupopView;
};
