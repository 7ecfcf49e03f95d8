#pragma once

// Founds a company: one name field, checked (blank, too short, outside the
// allowed characters) before request 201 goes out with the trimmed name.
// The done screen confirms the name; only on leaving it does the new
// company join the client (its record marked super administrator and
// member) and the whole create flow go away.

#include "Core/Screens/BaseViewController.h"

#include "Network/QVRNetworkResponseParserProtocol.h"

class Button;
class TextField;

class NewCoViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name)
public:
    static inline const QString kIdentifier = QStringLiteral("NewCoViewController");

    explicit NewCoViewController(QWidget *parent = nullptr);

    TextField *etCoName() const { return m_etCoName; }
    Button *btSure() const { return m_btSure; }

    // The localisation key of what is wrong with the typed name; empty when
    // it may be sent.
    static QString nameProblem(const QString &typed);

    void btSureClick();
    void btBgClick();
    void addNewCo();
    void NewCoCompleteAction(const QVRResponsePtr &response);
    void backAction() override;

protected:
    void viewDidLoad() override;
    void prepareForSegue(const Segue &segue, QObject *sender) override;

private:
    QString m_name;
    TextField *m_etCoName = nullptr;
    Button *m_btSure = nullptr;
};
