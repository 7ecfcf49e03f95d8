#pragma once

// One company's information and settings: logo, name, number, QR card,
// super administrator, city, contact display and statistics. Nothing is
// sent while the user edits: the name, number, full name, city and logo
// wait on the screen and go in one request (355) when an administrator
// leaves it. The super administrator hands the role on here; the menu
// quits or dissolves the company. A company the member has not joined is
// shown without any action.

#include "Core/Screens/BaseTableViewController.h"

#include "Profession/Profile/InputAdressDelegate.h"

#include <QPointer>
#include <QSet>
#include <memory>

class CoInfoData;
class QVRShortcutsPupopViewController;

class CompanyInfoViewController : public BaseTableViewController, public InputAdressDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant coIf READ coIfValue WRITE setCoIfValue)
    // Edits wait on the screen until it is left (changedFields).
    Q_PROPERTY(bool unsavedInput READ hasUnsavedInput)
public:
    static inline const QString kIdentifier = QStringLiteral("CompanyInfoViewController");

    enum Row { Logo, Name, Number, QrCard, Administrator, City, ContactDisplay, Statistics };

    explicit CompanyInfoViewController(QWidget *parent = nullptr);
    ~CompanyInfoViewController() override;

    std::shared_ptr<CoInfoData> coIf() const { return m_coIf; }
    void setCoIf(const std::shared_ptr<CoInfoData> &company);
    QVariant coIfValue() const;
    void setCoIfValue(const QVariant &value);

    // The pending values the editors read and write.
    QString fullName() const { return m_fullName; }
    void setFullName(const QString &value) { m_fullName = value; }
    QString mName() const { return m_nameText; }
    void setMName(const QString &value);
    QString mPelmo() const { return m_numberText; }
    void setMPelmo(const QString &value);
    QString cityText() const { return m_cityText; }
    QString pendingLogo() const { return m_logo; }
    int selectCityID() const { return m_selectCityID; }
    QString administratorName() const { return m_adminName; }

    bool isJoind() const;
    bool isLocked(Row row) const { return m_locked.contains(row); }
    // The role-dependent locks, read again before each appearance.
    void applyLocks();
    // The keys and values 355 would carry now; empty when nothing changed.
    QVariantMap changedFields() const;
    bool hasUnsavedInput() const { return !changedFields().isEmpty(); }

    void setCoView(const std::shared_ptr<CoInfoData> &company);
    void update() override;
    void backAction() override;
    void changeCityViewController(ViewController *picker, int selectId, const QString &selectText) override;
    void tapRow(Row row);
    // Uploads a picked picture as the logo.
    void uploadLogo(const QVariant &picture);
    // Asks to hand the role to the colleague, then sends 386.
    void confirmTransfer(const QString &mid, const QString &displayName);
    void setContactDisplay(const QVariant &value);

    void btDetailViewClick();
    QVRShortcutsPupopViewController *menu() const;
    void quitCompnay();
    void dissolveCompany();

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    static Row rowAt(const IndexPath &indexPath);
    int role() const;
    void loadAdministrator();
    void transfer();
    void askToLeave(bool dissolve);
    void leave(bool dissolve);

    std::shared_ptr<CoInfoData> m_coIf;
    QString m_fullName;
    QString m_logo;
    QString m_nameText, m_numberText, m_cityText, m_adminName, m_displayText;
    int m_selectCityID = -1;
    bool m_numberCountLock = false;
    QSet<Row> m_locked;
    QPointer<QVRShortcutsPupopViewController> m_menu;
};
