#pragma once

// The read notices of one discussion, newest first: the stored rows at
// once, then the server's first page (request 935) in their place; more
// pages from the server, or from the store while offline. Every page from
// the server is stored; the first replaces the stored notices of the
// discussion. The cursor is the last row's readId (64-bit).

#include "Core/Screens/QVRRefreshBaseViewController.h"

#include <QList>
#include <memory>

class DiscussReadData;

class DiscussReadListViewController : public QVRRefreshBaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString dId MEMBER dId)
public:
    using Rows = QList<std::shared_ptr<DiscussReadData>>;

    explicit DiscussReadListViewController(QWidget *parent = nullptr);
    ~DiscussReadListViewController() override;

    QString dId;
    const Rows &datas() const { return m_datas; }
    // 1 after a stored read started, 2 after a server page arrived.
    quint64 dataSourceMark() const { return m_dataSource; }

    void loadDataFromDB(const QVariant &nextId, Completion complete) override;
    void loadDataFromService(const QVariant &nextId, Completion complete) override;
    QVariant nextId() override;
    int pageSize() const override;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void apply(const Rows &rows, bool replace);
    bool bringsNotice(const QVariant &messages) const;

    Rows m_datas;
    quint64 m_dataSource = 0;
    quint64 m_progressToken = 0;
    bool m_noticePending = false;
};
