#pragma once

// Creates a client, or shows and edits a stored one ("customerId" set): the
// client's fields and information items, one block per contact person, the
// followers and, for a stored client, its files, change history and delete
// row. Saves go through the outbox (1500 new, 1503 edit, kind 22); saving
// again after a failed save resends that same outbox entry, so a client is
// never created twice.

#include "Core/Screens/BaseTableViewController.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <memory>

struct AreaObject;
class CRMClientData;
class CRMClientInofData;
class CRMCreateTableViewCell;
class CRMLinkData;
class ContactCollectionViewDataSource;
class ContactData;
class NavContactViewController;
class OptionPicker;
class PelmoAddressModel;
class PelmoRecordChangeFollower;
class SqliteUtil;

class CRMClientNewOrEditTabelViewController : public BaseTableViewController, public PelmoTableViewCellDelegate {
    Q_OBJECT
    Q_PROPERTY(QString customerId MEMBER m_customerId)
    Q_PROPERTY(QVariant client READ clientValue WRITE setClientValue)
    Q_PROPERTY(QVariant links READ linksValue WRITE setLinksValue)
    // Edits wait on the screen until they are saved.
    Q_PROPERTY(bool unsavedInput READ hasChanges)
public:
    static inline const QString kIdentifier = QStringLiteral("CRMClientNewOrEditTabelViewController");
    static constexpr qint64 kOutboxKind = 22;
    static constexpr qint64 kLinkManOutboxKind = 20;
    static constexpr int kMaxLinks = 500;
    static inline const QString kMapIdentifier = QStringLiteral("CRMNavigationPlaceMapViewController");
    static inline const QString kFilesIdentifier = QStringLiteral("CRMFileViewController");
    static inline const QString kHistoryIdentifier = QStringLiteral("CRMHistoryAmendLogViewController");
    using Person = std::shared_ptr<ContactData>;
    using Link = std::shared_ptr<CRMLinkData>;

    explicit CRMClientNewOrEditTabelViewController(QWidget *parent = nullptr);
    ~CRMClientNewOrEditTabelViewController() override;

    bool isDetail() const;
    const std::shared_ptr<CRMClientData> &client() const { return m_client; }
    const QList<Link> &links() const { return m_links; }
    const QList<Person> &contacts() const { return m_contacts; }
    const QList<QVariantMap> &enableData() const { return m_enableData; }
    QVariantMap chosenOption(const QString &dictName) const;
    QList<QVariantMap> options(const QString &dictName) const;
    bool isRepeat() const { return m_repeat; }
    qint64 pendingTransportId() const { return m_transportId; }
    const std::shared_ptr<PelmoAddressModel> &address() const { return m_address; }
    void setAddress(const std::shared_ptr<PelmoAddressModel> &address);
    OptionPicker *areaPicker() const { return m_areaPicker; }
    QWidget *coverView() const { return m_coverView; }

    void loadDataFromService();
    void loadLinks();
    void loadEnableDataFromService();
    void loadCustomClassifyDataFromService();
    void backAction() override;
    void rightBtnAccomplishAction();
    void uploadStatusChanged(const Notification &notification) override;
    // Whether leaving would discard an edit of a stored client.
    bool hasChanges() const;
    // The request fields of a save (the pairs 1500 and 1503 carry).
    QVariantMap saveFields() const;

    // Rows and their taps.
    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;
    void addLinkmanAction();
    // The address row's map button: the client's place on the map.
    void navigationPlace();
    void deleteClient();
    void _addContacts(const QList<Person> &people, NavContactViewController *picker);
    void _deleteContact(const Person &member);

    // Pickers.
    void showAreaPicker();
    void handleSingleTapFrom();
    void selectAddressProvince();
    void pickerDidSelectRow(int row, int component);
    void showStatusSheet();
    void showOptionSheet(int item);
    // A chosen option (index into the item's list), as the sheet's tap does.
    void chooseOption(int item, int index);
    void chooseStatus(const QString &title);

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    QVariant clientValue() const;
    void setClientValue(const QVariant &value);
    QVariant linksValue() const;
    void setLinksValue(const QVariant &value);
    void takeDetail(const QVariant &object, bool whole);
    // Contact persons and followers of a detail answer, and their snapshot.
    void takeLinks(const CRMClientInofData &info);
    void saved(bool success, const QVariant &object, const QString &message);
    void keyToast(const QString &text);
    QString screenCoId() const;
    QVariantList regionRows(const QString &query, const QVariantList &values);
    void dial(const QString &number);
    void push(ViewController *screen);
    // A screen of another part of the register, or a clear word that it is
    // not there yet.
    ViewController *makeOrSay(const QString &identifier);
    void bindMapButton(CRMCreateTableViewCell *cell);
    int itemRowCount() const;

    QString m_customerId;
    std::shared_ptr<CRMClientData> m_client;
    std::shared_ptr<CRMClientData> m_comparison;
    QList<Link> m_links;
    QList<Link> m_comparisonLinks;
    QList<Person> m_contacts;
    QStringList m_comparisonMids;
    std::shared_ptr<PelmoAddressModel> m_address;
    QString m_comparisonPlace;
    QList<QVariantMap> m_enableData;
    QMap<QString, QList<QVariantMap>> m_options;   // by item name
    QMap<QString, QVariantMap> m_chosen;           // by item name
    QMap<QString, QVariantMap> m_comparisonChosen;
    std::shared_ptr<ContactCollectionViewDataSource> m_grid;
    bool m_repeat = false;
    qint64 m_transportId = 0;
    quint64 m_linksGeneration = 0;
    // Region picker.
    // Lives on the window while shown; either may go first.
    QPointer<QWidget> m_coverView;
    QWidget *m_pickerView = nullptr;
    OptionPicker *m_areaPicker = nullptr;
    std::unique_ptr<SqliteUtil> m_regionDb;
    QVariantList m_province, m_city, m_county;
    std::unique_ptr<AreaObject> m_locate;
    std::unique_ptr<PelmoRecordChangeFollower> m_follower;
    QString m_pickedAreaId;
};
