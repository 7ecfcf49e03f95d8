#pragma once

// "历史修改日志": the changes made to one folder's rights, in the order the
// server sends them (1118), paged by the id of the last entry shown. Each
// change is a section: who and when, then one row per changed item as the
// server words it. Input by key: "auth" (the folder's rights record).

#include "Core/Screens/QVRRefreshBaseViewController.h"

#include <QList>
#include <memory>

class CRMPurviewData;
class FileSystemAuthData;

class FileEditHistoryViewController : public QVRRefreshBaseViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant auth WRITE setAuthValue READ authValue)
public:
    static inline const QString kIdentifier = QStringLiteral("FileEditHistoryViewController");
    static constexpr qint64 kLoadCode = 1118;

    explicit FileEditHistoryViewController(QWidget *parent = nullptr);
    ~FileEditHistoryViewController() override;

    QList<std::shared_ptr<CRMPurviewData>> datas() const { return m_datas; }
    // 20 on a screen exactly 414 points wide, else 14.
    int pageSize() const override;
    QString coId() const;

    void loadDataFromService(const QVariant &nextId, Completion complete) override;
    QVariant nextId() override;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;

protected:
    void viewDidLoad() override;

private:
    void setAuthValue(const QVariant &value);
    QVariant authValue() const;

    std::shared_ptr<FileSystemAuthData> m_auth;
    QList<std::shared_ptr<CRMPurviewData>> m_datas;
};
