#pragma once

// A colleague's detailed information ("ContactEmployeeInfoViewController",
// "同事资料"): one row per field with a value, call and text actions on his
// numbers. From his profile it shows the record given ("employ"); from a
// friend's profile it gets his records in the user's companies
// ("coIdNumber"), loads the first company's (831) and can switch company.

#include "Core/Screens/BaseTableViewController.h"

#include <QList>
#include <QVariant>
#include <memory>

class ActionSheet;
class CompanyContactData;
class ContactEmployeeData;

class ContactEmployeeInfoViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant employ READ employValue WRITE setEmployValue)
    Q_PROPERTY(QVariant coIdNumber READ coIdNumberValue WRITE setCoIdNumberValue)
public:
    static inline const QString kIdentifier = QStringLiteral("ContactEmployeeInfoViewController");
    static constexpr int kDetailRequest = 831;
    static constexpr int kMobileTag = 201;
    static constexpr int kShortCodeTag = 202;
    static constexpr int kTelephoneTag = 203;
    using Records = QList<std::shared_ptr<CompanyContactData>>;

    explicit ContactEmployeeInfoViewController(QWidget *parent = nullptr);
    ~ContactEmployeeInfoViewController() override;

    std::shared_ptr<ContactEmployeeData> employ() const { return m_employ; }
    void setEmploy(const std::shared_ptr<ContactEmployeeData> &record) { m_employ = record; }
    Records coIdNumber() const { return m_coIdNumber; }
    void setCoIdNumber(const Records &records) { m_coIdNumber = records; }
    QVariant employValue() const;
    void setEmployValue(const QVariant &value);
    QVariant coIdNumberValue() const;
    // A Records value, or a list of records.
    void setCoIdNumberValue(const QVariant &value);

    bool hasList() const { return !m_coIdNumber.isEmpty(); }
    // The detail rows of the record shown (one-entry maps).
    QVariantList detailRows() const;
    // The text a row shows.
    QString rowText(const QString &key) const;
    // "%04d年%02d月%02d日" of milliseconds; empty for 0 or no number.
    static QString birthdayString(const QString &milliseconds);

    // The company sheet: "取消", then each company of the list.
    ActionSheet *showCompanySheet();
    // Loads the record of list entry `index` titled with `companyName`.
    void switchToCompany(int index, const QString &companyName);
    void callBackAction(int tag);

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    int heightForFooterInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QString companyNameOf(int index) const;
    int detailSection() const { return hasList() ? 1 : 0; }

    std::shared_ptr<ContactEmployeeData> m_employ;
    Records m_coIdNumber;
};
