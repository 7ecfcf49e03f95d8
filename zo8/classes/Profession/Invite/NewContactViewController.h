#pragma once

// "新的同事": the applications to join the screen's company, stored ones at
// once and then the server's (802). Administrators (role 2 or more) agree
// to or refuse pending ones (803, a refusal with an optional reason); each
// answer is applied to the application it was sent for. "清空" deletes the
// login member's stored applications of this company; a swipe deletes one.

#include "Core/Screens/BaseTableViewController.h"
#include "component/control/CustomAlertDelegate.h"

#include "Network/QVRHttpRequest.h"

#include <QList>
#include <QPointer>
#include <memory>

class CellNewContact;
class CustomAlertViewController;
class NewContactData;

class NewContactViewController : public BaseTableViewController, public CustomAlertDelegate {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("NewContactViewController");
    static constexpr int kList = 802;
    static constexpr int kDecide = 803;
    static constexpr int kPageSize = 1000;
    // 803 failures naming the application's state on the server.
    static constexpr int kAlreadyJoined = -923;
    static constexpr int kAlreadyRefused = -924;
    static constexpr int kWithdrawn = -925;
    using Application = std::shared_ptr<NewContactData>;

    explicit NewContactViewController(QWidget *parent = nullptr);
    ~NewContactViewController() override;

    const QList<Application> &array() const { return m_array; }
    Application currentData() const { return m_currentData; }
    CustomAlertViewController *customAlert() const { return m_customAlert; }

    void backAction() override;
    // The clear sheet; its destructive choice runs clearApplications().
    void clearNewContact();
    void clearApplications();
    // The row buttons; `tag` is the row.
    void btAgreeClick(int tag);
    void btDisAgreeClick(int tag);
    void AlertViewConfirmWithMsssage(CustomAlertViewController *controller, const QString &text) override;
    void AlertViewcancelSend(CustomAlertViewController *controller) override;
    void deleteRow(int row);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QString company() const;
    bool mayDecide() const;
    void loadStored();
    void loadFromServer();
    void showList();
    void fill(CellNewContact *cell, int row);
    void closeAlert();
    // Shows an answered application and any fresher copy of it.
    void followDecision(const Application &application);
    // The application of that row when the member may answer it (else an
    // alert or a toast says why), made the current one.
    Application applicationToAnswer(int tag);
    // A decided application: owner and company as the request gave them,
    // stored (insert or replace).
    static void storeDecided(const Application &application, quint64 status, const QString &company);
    // Applies an 803 failure naming the server's state; false for others.
    static bool applyKnownFailure(const Application &application, int ret, const QString &company);

    QList<Application> m_array;
    Application m_currentData;
    QPointer<CustomAlertViewController> m_customAlert;
};
