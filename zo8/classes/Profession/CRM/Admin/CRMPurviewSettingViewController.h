#pragma once

// Sets whose clients one member may see: everyone's, or those of chosen
// colleagues and of the members of chosen departments. An existing entry
// is read with 1519 and deleted with 1521; a save goes through the outbox
// (1520, kind 23) and goes again as the same entry after a failure.
// Member ids and departments this device does not know are kept and sent
// again with a save.

#include "Core/Screens/BaseTableViewController.h"
#include "Profession/CRM/Model/CRMPurviewData.h"

#include <QPointer>
#include <QStringList>
#include <memory>

class Button;
class ContactCollectionViewDataSource;
class DepartmentData;
class Label;
class NavContactViewController;
class TableViewCell;

class CRMPurviewSettingViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(bool deleAndAdd MEMBER m_deleAndAdd)
    Q_PROPERTY(QVariant datas READ datasValue WRITE setDatasValue)
    Q_PROPERTY(bool authority READ authority WRITE setAuthority)
    // Set by the member picker of a new permission.
    Q_PROPERTY(QString empId MEMBER m_empId)
public:
    static inline const QString kIdentifier = QStringLiteral("CRMPurviewSettingViewController");
    using Person = std::shared_ptr<ContactData>;
    using Department = std::shared_ptr<DepartmentData>;

    explicit CRMPurviewSettingViewController(QWidget *parent = nullptr);
    ~CRMPurviewSettingViewController() override;

    CRMPurviewDataPtr datas() const { return m_datas; }
    QVariant datasValue() const { return QVariant::fromValue(m_datas); }
    void setDatasValue(const QVariant &value) { m_datas = value.value<CRMPurviewDataPtr>(); }
    bool authority() const { return m_authority; }
    void setAuthority(bool authority) { m_authority = authority; }
    QList<Person> contacts() const { return m_contacts; }
    QList<Department> selectDeparts() const { return m_selectDeparts; }
    QString empId() const { return m_empId; }
    Label *textName() const { return m_textName; }
    Label *count() const { return m_count; }
    Button *deleBut() const { return m_deleBut; }
    bool isRepeat() const { return m_repeat; }

    void saveAction();
    void deleAction();
    void _addContacts(const QList<Person> &people, const QList<Department> &departments, NavContactViewController *nav);
    void _deleteContact(const Person &person);
    QList<Person> simpleContacts() const;
    // The whose-clients summary as the row shows it.
    QString summary() const;
    // The owner chooser's answer: "datas", "authority", "selectDeparts".
    void chooserFinished(const QVariant &result);

    int numberOfSections(TableView *tableView) override { Q_UNUSED(tableView) return 4; }
    int numberOfRowsInSection(TableView *tableView, int section) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void loadRange();
    void applyRange(const CRMPurviewDataPtr &range);
    void chooseMember();
    void openChooser();

    CRMPurviewDataPtr m_datas;
    bool m_deleAndAdd = false;
    QString m_empId;
    bool m_authority = false;
    QList<Person> m_contacts;
    QList<Department> m_selectDeparts;
    // What the range holds that this device cannot show; sent again.
    QStringList m_unknownMids;
    QStringList m_unknownDpIds;
    bool m_repeat = false;
    qint64 m_transportId = 0;
    std::shared_ptr<ContactCollectionViewDataSource> m_grid;
    TableViewCell *m_principalCell = nullptr;
    TableViewCell *m_countCell = nullptr;
    TableViewCell *m_deleteCell = nullptr;
    Label *m_textName = nullptr;
    Label *m_count = nullptr;
    Button *m_deleBut = nullptr;
};
