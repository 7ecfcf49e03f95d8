#pragma once

// "邀请同事": the three ways of inviting people into the screen's company,
// each row opening its screen on the stack with that company.

#include "Core/Screens/BaseTableViewController.h"

class AskContactTableViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QString coId READ company WRITE setCompany)
public:
    static inline const QString kIdentifier = QStringLiteral("InviteEntry");
    // Row cell identifiers and the screens they open, in row order.
    static const QList<QPair<QString, QString>> &rows();

    explicit AskContactTableViewController(QWidget *parent = nullptr);

    QString company() const;
    void setCompany(const QString &coId);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
};
