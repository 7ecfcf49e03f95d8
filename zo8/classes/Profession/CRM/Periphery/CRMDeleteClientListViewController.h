#pragma once

// "已删除客户": the company's deleted clients, newest deletion first. The
// cached list shows at once, then the server's first page (1522) replaces
// it and the cache. Swiping a row offers "恢复" (1523); the row goes and the
// client list below reloads. Nothing is handed in.

#include "Core/Screens/QVRRefreshBaseViewController.h"

#include <QList>
#include <memory>

class CRMClientInofData;

class CRMDeleteClientListViewController : public QVRRefreshBaseViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CRMDeleteClientListViewController");
    static constexpr qint64 kListCode = 1522;
    static constexpr qint64 kRestoreCode = 1523;
    using Rows = QList<std::shared_ptr<CRMClientInofData>>;

    explicit CRMDeleteClientListViewController(QWidget *parent = nullptr);
    ~CRMDeleteClientListViewController() override;

    const Rows &deleDatas() const { return m_deleDatas; }
    int pageSize() const override;
    QString coId() const;

    void loadDataFromDB(const QVariant &nextId, Completion complete) override;
    void loadDataFromService(const QVariant &nextId, Completion complete) override;
    QVariant nextId() override;
    // Restores the record (1523); `complete` runs after a success.
    void resumeClient(const std::shared_ptr<CRMClientInofData> &record, std::function<void()> complete = {});

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void show(const Rows &rows, bool replace);

    Rows m_deleDatas;
    quint64 m_dataSource = 0;
};
