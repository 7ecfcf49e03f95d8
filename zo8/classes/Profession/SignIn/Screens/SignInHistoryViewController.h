#pragma once

// "外出记录": the department row (the department listed and today's count of
// members out, 1060), the member's drafts (newest first) and the company's
// or the department's field sign-ins, paged by date (1053 with "nextDate").
// The records are kept in the
// local store per company, login user and list, so the list shows at once
// and offline load-more reads on from the store. "签到" on the bar starts a
// sign-in; a draft opens in the sign-in screen; a place opens on the map.

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Screens/QVRRefreshBaseViewController.h"

#include <QVariantMap>
#include <memory>

class AttendFilterTool;
class SignInData;
class SignInDraftData;

class SignInHistoryViewController : public QVRRefreshBaseViewController, public PelmoTableViewCellDelegate {
    Q_OBJECT
    Q_PROPERTY(QString fromAdd MEMBER m_fromAdd)
    Q_PROPERTY(bool _isNewDevice MEMBER m_isNewDevice)
    // A department or a search chosen here narrows this list alone: a
    // fresh one lists the whole company.
    Q_PROPERTY(bool unsavedInput READ narrowedByHand)
public:
    static inline const QString kIdentifier = QStringLiteral("SignInHistoryViewController");
    static inline const QString kSomeoneIdentifier = QStringLiteral("AttendSomeoneSignInRecordViewController");
    static constexpr int kRecords = 1053;
    static constexpr int kSummary = 1060;
    static constexpr int kMorePage = 10;
    static constexpr int kMaxFirstPage = 40;

    explicit SignInHistoryViewController(QWidget *parent = nullptr);
    ~SignInHistoryViewController() override;

    QList<std::shared_ptr<SignInDraftData>> drafts() const { return m_drafts; }
    QList<std::shared_ptr<SignInData>> records() const { return m_datas; }
    // The records a first page asks for: those shown, held between 10 and 40.
    int firstPageSize() const;

    void loadDrafts();
    // A record deleted elsewhere leaves the list and the cache.
    void forgetRecord(const QString &siId);
    // Today's count of members out in the listed department (1060).
    void loadSignInInfo();
    // The department row's tap: the department picker (normal mode only).
    void chooseDepartment();
    // A picker result: members or the whole company list everyone, else
    // the first department; nothing chosen changes nothing.
    void departmentChosen(bool everyone, qint64 departmentId, const QString &departmentName);
    QString deptId() const { return m_deptId; }
    QString departCaption() const { return m_departCaption; }
    QString summary() const { return m_summary; }
    void newSignIn();
    // Shows or hides the filter panel; a confirmed choice switches the list
    // to that member and date range for good.
    void searchAction();
    bool searchMode() const { return m_searchMode; }
    bool narrowedByHand() const { return m_searchMode || !m_deptId.isEmpty(); }
    AttendFilterTool *filterTool() const { return m_filterTool; }
    void openDraft(const std::shared_ptr<SignInDraftData> &draft);

    // Paging: the key is the sdate of the last record shown.
    void loadDataFromService(const QVariant &nextId, Completion complete) override;
    // The next records of the cached list (offline load-more), or with a
    // null key the cached first records.
    void loadDataFromDB(const QVariant &nextId, Completion complete) override;
    QVariant nextId() override;

    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    QString company() const;
    void reloadList();
    void configureOpened(ViewController *screen);
    // A first page replaces the list's cached records in one transaction;
    // a following page is added.
    void storePage(const QList<std::shared_ptr<SignInData>> &page, bool first, const QString &coId);

    QString m_fromAdd;
    bool m_isNewDevice = false;
    bool m_lookAll = false;
    AttendFilterTool *m_filterTool = nullptr;
    bool m_searchMode = false;
    QVariantMap m_searchDic;
    QString m_deptId;
    QString m_departCaption = QStringLiteral("全体员工");
    QString m_summary;
    quint64 m_observer = 0;
    bool m_appeared = false;
    QList<std::shared_ptr<SignInDraftData>> m_drafts;
    QList<std::shared_ptr<SignInData>> m_datas;
    QHash<QString, int> m_heights;  // by siId
};
