#pragma once

// The clients behind one count of the statistics screen (1526), paged by
// number from 1: 20 on a 414-point-wide screen, else 14. Each row shows the
// client and the server's text for it; a tap opens the client's follow
// timeline. A failed page is asked again by the next load-more. A client
// changed by anyone (a rename, a new status) reads the pages shown again.

#include "Core/Controls/QVRCustomSeparatorCell.h"
#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "Profession/CRM/Model/CRMClientData.h"
#include "Network/QVRNetworkResponseParserProtocol.h"

#include <QPointer>
#include <functional>
#include <memory>

class Label;
class PelmoRecordChangeFollower;

class CRMStatisticalDetailsListTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CRMStatisticalDetailsListTableViewCell");

    explicit CRMStatisticalDetailsListTableViewCell(const QString &reuseIdentifier = kIdentifier,
                                                    QWidget *parent = nullptr);
    ~CRMStatisticalDetailsListTableViewCell() override;

    Label *leftLab() const { return m_leftLab; }
    Label *rightLab() const { return m_rightLab; }
    void setContainerViewController(ViewController *screen) { m_container = screen; }

    static float calculate(const CRMClientDataPtr &) { return 44; }
    void configuration(const CRMClientDataPtr &client);

protected:
    void layoutSubviews() override;

private:
    Label *m_leftLab;
    Label *m_rightLab;
    QPointer<ViewController> m_container;
};

class CRMStatisticalDetailsListViewController : public QVRRefreshBaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString oId MEMBER m_oId)
    Q_PROPERTY(QString countId MEMBER m_countId)
    Q_PROPERTY(quint64 type MEMBER m_type)
public:
    static inline const QString kIdentifier = QStringLiteral("CRMStatisticalDetailsListViewController");

    explicit CRMStatisticalDetailsListViewController(QWidget *parent = nullptr);
    ~CRMStatisticalDetailsListViewController() override;

    QList<CRMClientDataPtr> datas() const { return m_datas; }
    int currentPage() const { return m_currentPage; }
    // 20 on a screen exactly 414 points wide, else 14.
    static int pageSizeForWidth();

    void loadDataFromServiceWithPage(int page, std::function<void()> complete);
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    using Clients = QList<CRMClientDataPtr>;
    // Request 1526 for one page; `failed` may be null.
    void requestPage(int page, std::function<void(const Clients &)> done,
                     std::function<void(const QVRResponsePtr &)> failed);
    // Pages `page`..`pages` read one after the other, then shown in place of
    // the rows at the same scroll position; a failed read leaves them.
    void readShownPages(int page, int pages, const std::shared_ptr<Clients> &gathered);

    QString m_oId;
    QString m_countId;
    quint64 m_type = 0;
    QList<CRMClientDataPtr> m_datas;
    int m_currentPage = 0;
    std::unique_ptr<PelmoRecordChangeFollower> m_follower;
};
