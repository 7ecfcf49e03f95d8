#pragma once

// "历史修改日志": the edits of one subject (a client, a folder's rights) in
// the order the server sends them, paged by the id of the last entry shown.
// Each edit is a section: who and when, then one row per changed item as
// the server words it; an answered empty log shows the empty picture.
// Nothing is kept locally. The subclass names the request of a page.

#include "Core/Screens/QVRRefreshBaseViewController.h"

#include <QList>
#include <memory>

class CRMPurviewData;
class ServiceParam;

class CRMPurviewHistoryViewController : public QVRRefreshBaseViewController {
    Q_OBJECT
public:
    explicit CRMPurviewHistoryViewController(QWidget *parent = nullptr);
    ~CRMPurviewHistoryViewController() override;

    QList<std::shared_ptr<CRMPurviewData>> datas() const { return m_datas; }
    // 20 on a screen exactly 414 points wide, else 14.
    int pageSize() const override;

    void loadDataFromService(const QVariant &nextId, Completion complete) override;
    QVariant nextId() override;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;

protected:
    void viewDidLoad() override;
    // The request of a page, with its code, company and subject; the page
    // size and nextId are added to it.
    virtual std::shared_ptr<ServiceParam> pageParam() const = 0;

private:
    QList<std::shared_ptr<CRMPurviewData>> m_datas;
};
