#pragma once

// A paged list by status (the collaboration lists): the title is a drop-down
// of the statuses, the first chosen when the screen loads. Choosing another
// status empties the list and loads its page 1; an answer for the status
// left meanwhile is dropped.

#include "PagedRecordListViewController.h"

#include <QPointer>

class QVRNavBarTitleSubViewController;
class QVRTopPupopTableViewController;

class StatusListViewController : public PagedRecordListViewController {
    Q_OBJECT
public:
    ~StatusListViewController() override;

    QVRTopPupopTableViewController *topPupopView() const;
    QVRNavBarTitleSubViewController *titleView() const;
    // The same status changes nothing.
    void finishSelectItem(const QString &status);

protected:
    struct StatusEntry {
        QString title;
        QString status;
    };

    explicit StatusListViewController(QWidget *parent);

    // In the drop-down's order; the first is the one shown first.
    virtual QList<StatusEntry> statusEntries() const = 0;
    QString listStatus() const;
    // Sets the first status and puts the drop-down in the bar; for viewDidLoad.
    void installStatusTitle();
    QString answerKey() const override { return listStatus(); }

private:
    QString titleOf(const QString &status) const;

    QString m_status;
    QPointer<QVRTopPupopTableViewController> m_topPupopView;
    QPointer<QVRNavBarTitleSubViewController> m_titleView;
};
