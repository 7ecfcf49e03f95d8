#pragma once

// "外出记录": the member's drafts (newest first) above the company's latest
// field sign-ins (1053, first page). "签到" on the bar opens a new sign-in; a
// draft opens in the sign-in screen. Drafts and records reload whenever a
// sign-in went out or the drafts changed.

#include "Core/Screens/BaseTableViewController.h"

#include <memory>

class SignInData;
class SignInDraftData;

class SignInHistoryViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QString fromAdd MEMBER m_fromAdd)
    Q_PROPERTY(bool _isNewDevice MEMBER m_isNewDevice)
public:
    static inline const QString kIdentifier = QStringLiteral("SignInHistoryViewController");
    static constexpr int kRecords = 1053;
    static constexpr int kPageSize = 20;

    explicit SignInHistoryViewController(QWidget *parent = nullptr);
    ~SignInHistoryViewController() override;

    QList<std::shared_ptr<SignInDraftData>> drafts() const { return m_drafts; }
    QList<std::shared_ptr<SignInData>> records() const { return m_records; }

    void loadDrafts();
    void loadRecords();
    void newSignIn();
    void openDraft(const std::shared_ptr<SignInDraftData> &draft);

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QString company() const;
    void reloadList();
    void configureOpened(ViewController *screen);

    QString m_fromAdd;
    bool m_isNewDevice = false;
    QList<std::shared_ptr<SignInDraftData>> m_drafts;
    QList<std::shared_ptr<SignInData>> m_records;
};
