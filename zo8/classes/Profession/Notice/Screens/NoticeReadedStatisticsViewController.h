#pragma once

// How many of a notice's scope have read it and how many have not (408);
// each count opens its list of people. The server answers administrators
// only; anyone else sees its message as a toast.

#include "Core/Screens/BaseTableViewController.h"

class Label;
class TableViewCell;

class NoticeReadedStatisticsViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QString noId MEMBER noId)
public:
    static inline const QString kIdentifier = QStringLiteral("NoticeReadedStatisticsViewController");
    static inline const QString kReadersIdentifier = QStringLiteral("NoticeReadedMansViewController");
    static inline const QString kNonReadersIdentifier = QStringLiteral("NoticeUnreadedMansViewController");

    explicit NoticeReadedStatisticsViewController(QWidget *parent = nullptr);
    ~NoticeReadedStatisticsViewController() override;

    QString noId;

    Label *readedMansCount() const { return m_readed; }
    Label *unreadedMansCount() const { return m_unreaded; }

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    Label *m_readed;
    Label *m_unreaded;
    TableViewCell *m_rows[2];
};
