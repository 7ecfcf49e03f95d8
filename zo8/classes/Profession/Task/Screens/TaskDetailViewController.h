#pragma once

// "TaskDetailViewController": one task. A header (title, urgent mark,
// principal, deadline), the three-step status strip, a tab bar and the
// information tab. Openers set "task" (a TaskData or a task conversation
// row) and may set "isSonString"; the screen loads the full task (702) when
// it opens and keeps the member's single-task copy up to date.

#include "Core/Screens/BaseViewController.h"
#include "Profession/Task/Lists/SonTaskHost.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class Button;
class ImageView;
class Label;
class PelmoRecordChangeFollower;
class QVRNetworkResponseParserProtocol;
class Switch;
class QStackedWidget;
class TaskData;

class TaskDetailViewController : public BaseViewController, public SonTaskHost {
    Q_OBJECT
    Q_PROPERTY(QVariant task READ taskValue WRITE setTaskValue)
    Q_PROPERTY(QString isSonString MEMBER m_isSonString)
public:
    static inline const QString kIdentifier = QStringLiteral("TaskDetailViewController");
    static constexpr qint64 kLoadRequest = 702;
    static constexpr qint64 kStepRequest = 733;
    static constexpr qint64 kRestartRequest = 710;
    static constexpr qint64 kUrgeRequest = 734;
    static constexpr int kReplyLimit = 256;
    static constexpr qint64 kUploadParamRequest = 711;
    static constexpr qint64 kAttachRequest = 728;

    // How the strip looks for a status and the member's role.
    struct Strip {
        QStringList captions;
        QList<bool> reached;      // caption in the accent colour
        QList<bool> interactive;  // step accepts touches
        QStringList connectors;
        QStringList pictures;
        bool known = false;       // false: the status leaves the strip as it was
    };
    enum class Role { Creator, Principal, Administrator, Other };
    static Strip stripFor(qint64 status, Role role);
    // The member's role towards the task, in the order the strip tests it.
    static Role roleOf(const TaskData &task);

    // Tabs, in the order of the bar.
    enum Tab { Progress, SonTask, File, Man, Detail };

    explicit TaskDetailViewController(QWidget *parent = nullptr);
    ~TaskDetailViewController() override;

    QVariant taskValue() const;
    void setTaskValue(const QVariant &value);
    std::shared_ptr<TaskData> task() const { return m_task; }

    void loadDataFromServer();
    void initView();
    void stateUpDate(const TaskData &task);
    void selectTab(Tab tab);
    void update();

    // The sub-task tab's list slid the header or restarted a sub-task.
    void sonTaskSetHeadHidden(bool hidden) override { slideHead(hidden ? 21 : 0); }
    void sonTaskUpdateHost() override { update(); }

    // The status steps (TaskDetailStatusActions.cpp). The step buttons open
    // their dialog; the others send at once.
    void stateBtnAction(int step);
    void receive(const QString &reply);
    void complete();
    void restart();
    void accept(int stars, const QString &comment);
    void rightBtnAction();

    // The information tab's edits (TaskDetailInfoEdits.cpp).
    static constexpr qint64 kFieldRequest = 723;
    static constexpr qint64 kMuteRequest = 731;
    void updateInfoToServer(const QString &key, const QString &value, std::function<void()> complete = {});
    void messageAlert(bool on);
    void changeUrgency();
    void setUrgency(qint64 tType);
    Switch *muteSwitch() const;
    // The information tab's own confirm-and-send actions
    // (TaskDetailInfoEdits.cpp): complete (709) and restart (710) under a
    // busy overlay, delete through the task module, then back.
    static constexpr qint64 kCompleteRequest = 709;
    void completeAction();
    void restartAction();
    void deleteAction();
    // The screen beneath this one reloads: what changed here shows there
    // when the member goes back.
    void UpDataAction();
    // The task's messages (categories 3 and 4), newest first, in the message
    // centre; they are read once it opened.
    void btnMsgClick();
    // The title, remark and visibility editors (TaskDetailFieldEditors.cpp).
    void editTitle();
    void editRemark();
    void editVisibility();
    void editAlert();
    // The time rows' pickers and the links to the task's origin and project
    // (TaskDetailFieldEditors.cpp). The project row opens only what this
    // build can show.
    static bool projectOpens(const TaskData &task);
    void editBeginTime();
    void editEndTime();
    void turnToSource();
    void turnToProject();

    Tab currentTab() const { return m_tab; }
    Label *titleLabel() const { return m_taskName; }
    Label *timeLabel() const { return m_time; }
    Label *principalLabel() const { return m_mName; }
    ImageView *urgentMark() const { return m_imageJinji; }
    Label *stateLabel(int step) const;
    Button *stateButton(int step) const;
    int headHeight() const { return m_headHeight; }
    int bottomHeight() const;
    QString addText() const;
    // The right-hand navigation buttons' names, outermost first.
    QStringList rightButtons() const { return m_rightButtons; }
    bool loaded() const { return !m_porgress; }
    // The bottom bar of the tab shown: "发文件" picks files to upload.
    void addAction();
    // A tab's list scrolled: past 20 points the header and the strip slide
    // away (0.3 s), back at the top they return.
    void slideHead(int contentOffsetY);
    bool headHidden() const { return m_headHidden; }
    // The tab's screen; null before the task loaded or for a tab without one.
    ViewController *tabScreen(Tab tab) const;

protected:
    void viewDidLoad() override;

private:
    void build();
    void setRightBtn();
    void initTabView();
    // The progress, files and members tabs, made once, given the task and
    // this screen as their father (TaskDetailTabs.cpp).
    void setupTabs();
    void updateTabs();
    // The progress tab reloads from the store, then from the server.
    void updatePorgrssView();
    void showInfo();
    // The server's words of a failed answer; empty when none.
    static QString failureText(const std::shared_ptr<QVRNetworkResponseParserProtocol> &error);
    void afterStep();
    void sendInfoStatus(qint64 code);
    void dropListCopies();
    void sendStep(qint64 code, const QList<QPair<QString, QString>> &pairs, const QString &done, bool withCompany,
                  std::function<void()> succeeded = {});

    std::shared_ptr<TaskData> m_task;
    QString m_isSonString;
    bool m_porgress = true;
    bool m_isInit = true;
    Tab m_tab = Progress;
    bool m_tabChosen = false; // a tab button was tapped
    int m_headHeight = 58;
    Label *m_taskName = nullptr;
    Label *m_time = nullptr;
    Label *m_mName = nullptr;
    ImageView *m_imageJinji = nullptr;
    QWidget *m_headView = nullptr;
    QWidget *m_stateView = nullptr;
    bool m_headHidden = false;
    QList<Button *> m_stateBtns;
    QList<Label *> m_stateLabs;
    QList<ImageView *> m_stateImgs;
    QList<Button *> m_tabButtons;
    QStackedWidget *m_areas = nullptr;
    QWidget *m_info = nullptr;
    QWidget *m_bottomView = nullptr;
    Label *m_addLab = nullptr;
    QStringList m_rightButtons;
    QPointer<Switch> m_muteSwitch;  // rebuilt with the tab
    QList<QPointer<ViewController>> m_tabScreens;  // by Tab; null where none
    QPointer<QWidget> m_goneView;  // the placeholder of a failed load
    std::unique_ptr<PelmoRecordChangeFollower> m_follower;  // another member's change of the task
    std::unique_ptr<PelmoRecordChangeFollower> m_memberFollower;  // a renamed principal
};
