#pragma once

// The choice between the default server and a private one. The screen only
// stores the choice ("ServerSelectkey") and the typed address
// ("PriviteServerkey"); the request pipeline reads them for every request,
// so the choice takes effect with the next request.

#include "Core/Screens/BaseTableViewController.h"

#include <QPointer>

class TextField;

class ServerSelectViewController : public BaseTableViewController {
    Q_OBJECT
public:
    static constexpr int kAddressFieldTag = 101;
    static inline const QString kTitle = QStringLiteral("服务器配置");
    static inline const QString kNoAddressText = QStringLiteral("请输入私有云服务器地址!");

    explicit ServerSelectViewController(QWidget *parent = nullptr);
    ~ServerSelectViewController() override;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    // Stores the field's whole text as typed.
    void textFieldDidEndEditing(TextField *field);
    // Stays, with an alert, while the private server is chosen without an
    // address.
    void backAction() override;

    // The stored choice and address.
    static bool privateServerSelected();
    static QString privateServerAddress();

    // The address field of row 1 while that row is shown.
    TextField *addressField() const;

protected:
    void viewDidLoad() override;

private:
    QPointer<TextField> m_addressField;
};
