#pragma once

// The notices that reached the member as messages (the message copies),
// newest first across all his companies, as cards. A long press offers
// "删除" (the message copy only) and "克隆" (a new notice from this one, in
// the publishing form); a tap opens the notice's detail; "清空" deletes every
// message copy shown. Read once on opening.

#include "Core/Screens/BaseTableViewController.h"

#include <QList>
#include <memory>

class NoticeData;

class NoticeMessageViewController : public BaseTableViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("NoticeMessageViewController");
    static inline const QString kDetailIdentifier = QStringLiteral("NoticeDetailViewController");
    static inline const QString kReleaseIdentifier = QStringLiteral("NoticeReleaseViewController");
    static constexpr int kMaxRows = 1000;

    explicit NoticeMessageViewController(QWidget *parent = nullptr);
    ~NoticeMessageViewController() override;

    QList<std::shared_ptr<NoticeData>> datas() const { return m_datas; }

    // The right button "清空": asks, then deletes every message copy shown.
    void clearAction();
    // The long-press sheet of a row, as the cell showing it reports it.
    void longPressAt(int row);
    // "删除" and "克隆" of the sheet.
    void deleteAt(int row);
    void cloneNotice(const std::shared_ptr<NoticeData> &notice);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QList<std::shared_ptr<NoticeData>> m_datas;
};
