#pragma once

// The readers (409) or non-readers (410) of a notice, paged by number, as
// contact rows from the store; a tap opens the colleague's profile. The
// members the store lacks are fetched before the page is shown by the
// request pipeline's contact loader; those still unknown are left out. A
// failed page is asked again by the next load-more.

#include "Core/Screens/QVRRefreshBaseViewController.h"

#include <QList>
#include <functional>
#include <memory>

class ContactData;

class NoticeBaseMansViewController : public QVRRefreshBaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString noId MEMBER noId)
public:
    explicit NoticeBaseMansViewController(QWidget *parent = nullptr);
    ~NoticeBaseMansViewController() override;

    QString noId;
    // The request code of the list: 409 readers, 410 non-readers.
    virtual qint64 requestTag() const { return 0; }

    qint64 currentPage() const { return m_currentPage; }
    const QList<std::shared_ptr<ContactData>> &datas() const { return m_datas; }

    void loadDataFromServiceWithPage(qint64 page, std::function<void()> complete);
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
    QList<std::shared_ptr<ContactData>> m_datas;
};

class NoticeReadedMansViewController : public NoticeBaseMansViewController {
    Q_OBJECT
public:
    using NoticeBaseMansViewController::NoticeBaseMansViewController;
    qint64 requestTag() const override { return 409; }

protected:
    void viewDidLoad() override;
};

class NoticeUnreadedMansViewController : public NoticeBaseMansViewController {
    Q_OBJECT
public:
    using NoticeBaseMansViewController::NoticeBaseMansViewController;
    qint64 requestTag() const override { return 410; }

protected:
    void viewDidLoad() override;
};
