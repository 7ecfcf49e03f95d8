#pragma once

// The client register's main screen: the member's clients page by page
// (1501), a search header with the filter panel, the nearby switch and the
// search entry, an add menu (new client, phone-book import, card scan,
// batch import) and, for administrators, "管理". Rows open the client's
// follow timeline; opened as a picker (`type` false, `newClient` true) a
// row, a search result or a new client goes back to the opener through
// finishActionCallback.

#include "component/control/CRMHeadSearchBarView.h"
#include "Profession/CRM/Screens/CRMClientScreeningDelete.h"

#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "UIKit/QVRActivityIndicatorView.h"
#include "UIKit/QVRRefreshIndicatorView.h"

#include <QHash>
#include <QPointer>
#include <memory>
#include <optional>

class BarButtonItem;
class CRMClientData;
class CRMClientInformationData;
class CRMClientScreeningView;
class PelmoRecordChangeFollower;
class QImage;
class ServiceParam;
class QVRShortcutsPupopViewController;

class CRMMyLientListcViewController : public QVRRefreshBaseViewController,
                                      public CRMClientScreeningDelete,
                                      public CRMSearchBarDelegate {
    Q_OBJECT
    Q_PROPERTY(bool type MEMBER m_type)
    Q_PROPERTY(bool newClient MEMBER m_newClient)
public:
    static inline const QString kIdentifier = QStringLiteral("CRMMyLientListcViewController");
    using Client = std::shared_ptr<CRMClientData>;
    using PageLoaded = std::function<void(const std::optional<QList<Client>> &clients)>;

    explicit CRMMyLientListcViewController(QWidget *parent = nullptr);
    ~CRMMyLientListcViewController() override;

    bool type() const { return m_type; }
    void setType(bool type) { m_type = type; }
    bool newClient() const { return m_newClient; }
    void setNewClient(bool newClient) { m_newClient = newClient; }
    const QList<Client> &datas() const { return m_datas; }
    int currentPage() const { return m_currentPage; }
    QString busiStatus() const { return m_busiStatus; }
    QString info() const { return m_info; }
    QString fMid() const { return m_fMid; }
    QHash<QString, QString> clientKmDic() const { return m_clientKmDic; }
    CRMClientScreeningView *clientScreening() const;
    QWidget *followSuperView() const { return m_followSuperView; }
    bool screeningWhether() const { return m_screeningWhether; }
    CRMHeadSearchBarView *headSearchBarView() const { return m_headSearchBarView; }
    // The add menu; null until first used.
    QVRShortcutsPupopViewController *pupopView() const;
    QVRActivityIndicatorView *activity() const { return m_activity; }

    void loadDataFromServiceWithPage(int page, PageLoaded complete);
    void update() override;
    void UpDataAction();
    void uploadStatusChanged(const Notification &notification) override;
    void MakeSureBut(const std::optional<QList<QVariantMap>> &choices, const std::optional<QStringList> &busiStatusData,
                     const QString &fMid, int from) override;
    void filtrationClientButtonClicked(CRMHeadSearchBarView *bar) override;
    void distanceClientButtonClicked(CRMHeadSearchBarView *bar) override;
    void tapSearch() override;
    void parseVCardString(const QImage &image);
    void purviewManage();
    void rightBtnClickAction();
    // The position the nearby mode uses (what a fix gives); a switch turned
    // on before it starts the nearby list.
    void setPosition(const QString &pointx, const QString &pointy);

    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool nearbyOn() const;
    std::shared_ptr<ServiceParam> listParam(int page) const;
    // Follows a stored change to clients: the pages shown are read again in
    // place, the scroll position kept.
    void reloadShownPages();
    void stopActivity();
    void closePanel();
    void openPanel();
    void handOver(const Client &client);
    void addMenuChosen(int index);
    void push(ViewController *screen);

    bool m_type = true;
    bool m_newClient = false;
    QList<Client> m_datas;
    int m_currentPage = 0;
    QString m_busiStatus;
    QString m_info;
    QString m_fMid;
    QHash<QString, QString> m_clientKmDic;
    QPointer<CRMClientScreeningView> m_clientScreening;
    QWidget *m_followSuperView = nullptr;
    bool m_screeningWhether = false;
    CRMHeadSearchBarView *m_headSearchBarView = nullptr;
    QPointer<QVRShortcutsPupopViewController> m_pupopView;
    QPointer<QVRActivityIndicatorView> m_activity;
    BarButtonItem *m_activityItem = nullptr;
    // A client another follower saved: the first page is asked again.
    std::unique_ptr<PelmoRecordChangeFollower> m_follower;
    std::unique_ptr<PelmoRecordChangeFollower> m_optionsFollower;
    void makeFilterPanel();
};
