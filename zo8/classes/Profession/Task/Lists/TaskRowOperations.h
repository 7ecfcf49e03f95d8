#pragma once

// The row operations the task lists share: a row's report becomes a
// request, a question, a sheet or another screen, and the owning screen
// hears what changed through its host callbacks. A check-box report only
// refreshes: the row already sent its request.

#include "Profession/Task/Model/TaskData.h"

#include <QPointer>
#include <QStringList>
#include <functional>

class ViewController;

class TaskRowOperations {
public:
    struct Host {
        // Where overlays, toasts and sheets show and screens open from.
        QPointer<ViewController> screen;
        // After the server deleted the task.
        std::function<void(const TaskDataPtr &task)> deleted;
        // After a complete or restart (the status is set already), from a
        // swipe button or the check box.
        std::function<void(const TaskDataPtr &task, bool restart)> statusChanged;
        // After a pin or unpin.
        std::function<void(const TaskDataPtr &task)> pinned;
        // The "更多" sheet leaves out what the row shows as buttons.
        bool moreOmitsRowButtons = false;
        // Pin and unpin are answered.
        bool handlesPin = true;
        // After a restart the screen that holds the owner is told to update.
        bool restartUpdatesParent = true;
    };

    static constexpr qint64 kPinRequest = 732;

    explicit TaskRowOperations(Host host);

    void dispatch(const QString &operation, const TaskDataPtr &task, bool fromCheckBox);
    void editAction(const TaskDataPtr &task);
    void alertSettingAction(const TaskDataPtr &task);
    void moveTaskAction(const TaskDataPtr &task);
    void deleteAction(const TaskDataPtr &task);
    void moreAction(const TaskDataPtr &task);
    void sendStatus(const TaskDataPtr &task, bool restart);
    void sendPin(const TaskDataPtr &task, bool pin);

    // The sheet's titles: delete, reminder, move where their rights hold,
    // without those the root row shows as buttons when asked.
    static QStringList moreTitles(const TaskData &task, bool omitRowButtons);
    // Opens a screen by identifier, modally in a navigation stack or pushed;
    // an identifier nobody registered logs a line and opens nothing.
    // The member's own reminder of one task ("task" a QVRJsonModelPtr).
    // `finished` runs once a reminder was saved.
    static void openAlertSetting(ViewController *from, const QVariant &task, std::function<void()> finished = {});
    static void openScreen(ViewController *from, const QString &identifier,
                           const std::function<void(ViewController *)> &prepare, bool modal);

private:
    void statusDone(const TaskDataPtr &task, bool restart, bool notice = true);

    Host m_host;
};
