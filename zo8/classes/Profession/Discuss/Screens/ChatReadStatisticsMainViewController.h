#pragma once

// The members who have read a read notice, or who have not, paged from the
// server (request 934). The subclasses choose the list and the title. A
// member the device knows shows the stored name and avatar. A failed page
// is asked again by the next load-more; more is offered whenever a page is
// full.

#include "Core/Screens/QVRRefreshBaseViewController.h"

#include <QList>
#include <functional>
#include <memory>

class ChatReadData;

class ChatReadStatisticsMainViewController : public QVRRefreshBaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString readId MEMBER readId)
public:
    using Rows = QList<std::shared_ptr<ChatReadData>>;

    explicit ChatReadStatisticsMainViewController(QWidget *parent = nullptr);
    ~ChatReadStatisticsMainViewController() override;

    QString readId;
    // The "type" sent: "0" here, "1" readers, "2" non-readers.
    virtual QString requestType() const { return QStringLiteral("0"); }

    qint64 currentPage() const { return m_currentPage; }
    const Rows &datas() const { return m_datas; }

    void loadDataFromServiceWithPage(qint64 page, std::function<void(bool success)> complete);
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    int pageSize() const override;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    qint64 m_currentPage = 0;
    Rows m_datas;
};

class CharReadViewController : public ChatReadStatisticsMainViewController {
    Q_OBJECT
public:
    using ChatReadStatisticsMainViewController::ChatReadStatisticsMainViewController;
    QString requestType() const override { return QStringLiteral("1"); }

protected:
    void viewDidLoad() override;
};

class ChatUnReadViewController : public ChatReadStatisticsMainViewController {
    Q_OBJECT
public:
    using ChatReadStatisticsMainViewController::ChatReadStatisticsMainViewController;
    QString requestType() const override { return QStringLiteral("2"); }

protected:
    void viewDidLoad() override;
};
