#pragma once

// "ProjectDetailViewController": one project. A header (the principal's
// avatar, the title, the deadline), five tabs (tasks, progress, files,
// members, information) created by identifier, a message button that
// lists the project's notices and an add button that creates a task or
// uploads a file. Openers set "project" (a record) or "pjId", and may set
// "firstToProgress" and "coId". The project is loaded (807) on opening and
// on every update; the tabs get the id at once and the record after each
// load.
//
// Request codes, the record class and the first tab come from the getters
// below, which the cost-consulting detail answers with its own.

#include "Core/Screens/BaseViewController.h"
#include "Profession/FileTransfer/Screens/FileUpLoadViewControllerDelegate.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Model/Project/ProjectData.h"

#include <QPointer>
#include <memory>

class BarButtonItem;
class Button;
class ImageView;
class Label;
class QStackedWidget;
class QVRActivityIndicatorView;

class ProjectDetailViewController : public BaseViewController, public FileUpLoadViewControllerDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant project READ projectValue WRITE setProjectValue)
    Q_PROPERTY(QString pjId READ pjId WRITE setPjId)
    Q_PROPERTY(QVariant firstToProgress MEMBER m_firstToProgress)
    Q_PROPERTY(QString coId READ coIdValue WRITE setCoIdValue)
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectDetailViewController");
    enum Tab { Tasks, Progress, Files, Members, Info };
    static constexpr int kTabCount = 5;
    // The tabs' screens, in the order of the bar.
    static QStringList tabIdentifiers();

    explicit ProjectDetailViewController(QWidget *parent = nullptr);
    ~ProjectDetailViewController() override;

    // --- hooks
    virtual qint64 getProjectDetailTag() const { return 807; }
    virtual qint64 getProjectFinishTag() const { return 813; }
    virtual qint64 getProjectReStartTag() const { return 814; }
    virtual qint64 getProjectChangeStateTag() const { return 821; }
    virtual QString getTabBarViewControllerName() const { return QStringLiteral("ProjectDetailTabBarController"); }
    virtual const QMetaObject *entityClass() const { return &ProjectData::staticMetaObject; }
    // After the first successful load: the progress tab.
    virtual void firstEnter();
    // The tabs' screens, in the order of the bar.
    virtual QStringList tabScreenIdentifiers() const { return tabIdentifiers(); }
    // The message-centre categories of the project's notices.
    virtual QList<int> messageCategories() const { return {7, 8}; }
    // The kind of stored change the screen follows.
    virtual PelmoRecordChange::Kind recordKind() const { return PelmoRecordChange::Kind::Project; }

    QVariant projectValue() const;
    void setProjectValue(const QVariant &value);
    ProjectDataPtr project() const { return m_project; }
    // The held record's id, else the id an opener gave.
    QString pjId() const;
    void setPjId(const QString &pjId) { m_pjId = pjId; }
    QString coIdValue() const;
    void setCoIdValue(const QString &coId);

    void getDataFromServer();
    void initView();
    void update() override;
    void setAddBtnHidden(bool hidden);
    void selectTab(Tab tab);
    Tab currentTab() const { return m_tab; }
    void btnMsgClick();
    void btnAddClick();

    std::shared_ptr<ServiceParam> fileUploadParamForUploadFileController(FileUpLoadViewController *list) override;
    std::shared_ptr<ServiceParam> fessionForUploadFileController(FileUpLoadViewController *list) override;

    ViewController *tab(Tab tab) const;
    Label *nameLabel() const { return m_name; }
    Label *timeLabel() const { return m_time; }
    ImageView *logo() const { return m_mLogo; }
    Button *tabButton(Tab tab) const { return m_tabButtons.value(tab); }
    // The right-hand navigation buttons' names, outermost first.
    QStringList rightButtons() const;
    QVRActivityIndicatorView *activity() const { return m_activity; }
    QWidget *errorView() const { return m_errorView; }

protected:
    void viewDidLoad() override;

private:
    void build();
    void loadProgressTab();
    // Whether the add button has something to open on that tab.
    bool addTargetAvailable(Tab which) const;
    void showActivity(bool on);

    ProjectDataPtr m_project;
    QString m_pjId;
    QVariant m_firstToProgress;
    bool m_entered = false;
    Tab m_tab = Progress;
    QVRActivityIndicatorView *m_activity = nullptr;
    QPointer<BarButtonItem> m_activityItem;
    ImageView *m_mLogo = nullptr;
    Label *m_name = nullptr;
    Label *m_time = nullptr;
    QList<Button *> m_tabButtons;
    QStackedWidget *m_areas = nullptr;
    QList<QPointer<ViewController>> m_tabs;
    QPointer<QWidget> m_errorView;
    std::unique_ptr<PelmoRecordChangeFollower> m_follower;  // another member's change of the project
};
