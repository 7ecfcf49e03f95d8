#pragma once

// The client search: a keyword matched against clients or contact persons,
// regions or followers, sorted by creation, by change or by distance, and
// narrowed by the filter panel; one page of matches (1501) at a time.
// Nothing is stored. Opened to pick (`newClient`), a result tap closes the
// search and hands the client to finishActionCallback; otherwise it opens
// the client's follow timeline. Only the answer to the latest search is
// shown; a nearby search asked before the position is known waits for it.
// A client changed by anyone (a rename, a new status) reads the pages shown
// again, at the same scroll position.

#include "Profession/CRM/Screens/CRMClientScreeningDelete.h"
#include "Profession/CRM/Screens/CRMNavSearchBarDelegate.h"

#include "Core/Screens/QVRRefreshBaseViewController.h"

#include <QHash>
#include <QPointer>
#include <memory>
#include <optional>

class CRMClientData;
class CRMClientInformationData;
class CRMClientScreeningView;
class CRMNavSearchBar;
class Label;
class ImageView;
class PelmoRecordChangeFollower;
class ServiceParam;

class CRMSearchViewController : public QVRRefreshBaseViewController,
                                public CRMClientScreeningDelete,
                                public CRMNavSearchBarDelegate {
    Q_OBJECT
    Q_PROPERTY(bool newClient MEMBER m_newClient)
public:
    static inline const QString kIdentifier = QStringLiteral("CRMSearchViewController");
    static constexpr int kHeaderTop = 64;
    static constexpr int kHeaderBottom = 106;
    using Client = std::shared_ptr<CRMClientData>;
    using PageLoaded = std::function<void(const std::optional<QList<Client>> &clients)>;

    explicit CRMSearchViewController(QWidget *parent = nullptr);
    ~CRMSearchViewController() override;

    bool newClient() const { return m_newClient; }
    CRMNavSearchBar *navSearchBar() const { return m_navSearchBar; }
    const QList<Client> &searchClientDatas() const { return m_searchClientDatas; }
    int currentPage() const { return m_currentPage; }
    QString nearby() const { return m_nearby; }
    QString busiStatus() const { return m_busiStatus; }
    QString info() const { return m_info; }
    QString fMid() const { return m_fMid; }
    QHash<QString, QString> clientKmDic() const { return m_clientKmDic; }
    CRMClientScreeningView *clientScreening() const;
    QWidget *followSuperView() const { return m_followSuperView; }
    TableView *sortTableView() const { return m_sortTableView; }
    QWidget *sortTableBelowView() const { return m_sortTableBelowView; }
    bool sortsWhether() const { return m_sortsWhether; }
    bool screeningWhether() const { return m_screeningWhether; }
    Label *sortLsb() const { return m_sortLsb; }
    Label *screeningLab() const { return m_screeningLab; }
    // A nearby search waits for the position.
    bool waitingForPosition() const { return m_waitingForPosition; }

    void loadDataFromServiceWithPage(int page, PageLoaded complete);
    void sortActiondo();
    void screeningActiondo();
    void update() override;
    void uploadStatusChanged(const Notification &notification) override;
    void MakeSureBut(const std::optional<QList<QVariantMap>> &choices, const std::optional<QStringList> &busiStatusData,
                     const QString &fMid, int from) override;
    // The position nearby searches use (what a fix gives).
    void setPosition(const QString &pointx, const QString &pointy);

    QStringList searchBarDropTitles(CRMNavSearchBar *bar) override;
    void searchBarSearchButtonClicked(CRMNavSearchBar *bar) override;
    void searchBarCancelButtonClicked(CRMNavSearchBar *bar) override;

    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    void scrollViewDidScroll(TableView *tableView) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadFirstPage();
    void finishControls();
    void setScreeningActive(bool active);
    void showNoPositionToast();
    // Request 1501 for one page of the keyword, with the chosen condition,
    // sort and filter.
    std::shared_ptr<ServiceParam> searchParam(const QString &keyword, int page) const;
    // Pages 1..m_currentPage of the shown search read one after the other,
    // then shown in place of the rows; a failed read leaves them.
    void readShownPages();
    void readShownPages(const QString &keyword, int page, int pages, quint64 generation,
                        const std::shared_ptr<QList<Client>> &gathered);

    bool m_newClient = false;
    CRMNavSearchBar *m_navSearchBar = nullptr;
    QList<Client> m_searchClientDatas;
    int m_currentPage = 0;
    QString m_nearby = QStringLiteral("1");
    QStringList m_sortData;
    int m_lastRow = 0;
    bool m_sortsWhether = false;
    bool m_screeningWhether = false;
    bool m_waitingForPosition = false;
    quint64 m_generation = 0;
    QString m_keyword;  // of the rows shown
    QString m_busiStatus;
    QString m_info;
    QString m_fMid;
    QHash<QString, QString> m_clientKmDic;
    QPointer<CRMClientScreeningView> m_clientScreening;
    QWidget *m_followSuperView = nullptr;
    QWidget *m_sortTableBelowView = nullptr;
    TableView *m_sortTableView = nullptr;
    QWidget *m_header = nullptr;
    QWidget *m_statusBand = nullptr;
    QWidget *m_sortView = nullptr;
    Label *m_sortLsb = nullptr;
    ImageView *m_sortBut = nullptr;
    QWidget *m_screeningView = nullptr;
    Label *m_screeningLab = nullptr;
    ImageView *m_screeningBut = nullptr;
    std::unique_ptr<PelmoRecordChangeFollower> m_follower;
};
