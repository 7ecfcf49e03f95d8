#pragma once

// The two-level modal picker of a province and one of its cities, read from
// the bundled region database. The opener makes "ChangeProvinceViewController"
// the root of a new navigation stack and presents it; the chosen city goes
// to the delegate (an InputAdressDelegate) and then to the finish callback,
// or on to the detailed-address editor when shouldInputDetailAddress is set.
// Rows are {"id": number, "name": text} in the order the database gives.

#include "InputAdressDelegate.h"

#include "Core/Database/SqliteUtilDelegate.h"
#include "Core/Screens/BaseTableViewController.h"
#include "Core/Screens/BaseViewController.h"

#include <QPointer>
#include <QVariantList>

class RegionRows : public SqliteUtilDelegate {
public:
    void fetchData(QVariantList &list, sqlite3_stmt *statement) override;
    // Every province; empty when the database cannot be read.
    static QVariantList provinces();
    // The cities of the province.
    static QVariantList cities(int provinceId);
};

class ChangeProvinceViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QObject *delegate READ delegateObject WRITE setDelegateObject)
    Q_PROPERTY(bool shouldInputDetailAddress MEMBER shouldInputDetailAddress)
public:
    explicit ChangeProvinceViewController(QWidget *parent = nullptr);

    // Held weakly: the delegate is a screen below the picker.
    QObject *delegateObject() const { return m_delegate; }
    void setDelegateObject(QObject *delegate) { m_delegate = delegate; }
    bool shouldInputDetailAddress = false;
    const QVariantList &rows() const { return m_rows; }

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    void prepareForSegue(const Segue &segue, QObject *sender) override;

protected:
    void viewDidLoad() override;

private:
    QPointer<QObject> m_delegate;
    QVariantList m_rows;
    int m_chosenRow = -1;
};

class ChangeCityViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(int pid MEMBER pid)
    Q_PROPERTY(QString pname MEMBER pname)
    Q_PROPERTY(QObject *delegate READ delegateObject WRITE setDelegateObject)
    Q_PROPERTY(bool shouldInputDetailAddress MEMBER shouldInputDetailAddress)
public:
    explicit ChangeCityViewController(QWidget *parent = nullptr);

    int pid = 0;
    QString pname;
    QObject *delegateObject() const { return m_delegate; }
    void setDelegateObject(QObject *delegate) { m_delegate = delegate; }
    bool shouldInputDetailAddress = false;
    const QVariantList &rows() const { return m_rows; }

    // The text a chosen row gives: the province name, followed by the
    // city's name when the province has several cities.
    QString resultText(int row) const;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QPointer<QObject> m_delegate;
    QVariantList m_rows;
};

// The detailed address after the city ("InputDetailAdressViewController"):
// the full address goes to the delegate and the picker closes.
class Button;
class Label;
class TextField;

class InputDetailAdressViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString cityFullName MEMBER cityFullName)
    Q_PROPERTY(int cityId MEMBER cityId)
    Q_PROPERTY(int provId MEMBER provId)
    Q_PROPERTY(QObject *delegate READ delegateObject WRITE setDelegateObject)
public:
    static inline const QString kEmptyAlert = QStringLiteral("地址不能为空!");

    explicit InputDetailAdressViewController(QWidget *parent = nullptr);

    QString cityFullName;
    int cityId = 0;
    int provId = 0;
    QObject *delegateObject() const { return m_delegate; }
    void setDelegateObject(QObject *delegate) { m_delegate = delegate; }

    Label *city() const { return m_city; }
    TextField *adress() const { return m_adress; }
    Button *btnSure() const { return m_btnSure; }
    void save();

protected:
    void viewDidLoad() override;

private:
    QPointer<QObject> m_delegate;
    Label *m_city = nullptr;
    TextField *m_adress = nullptr;
    Button *m_btnSure = nullptr;
};
