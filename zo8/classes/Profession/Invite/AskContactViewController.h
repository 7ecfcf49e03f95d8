#pragma once

// "直接邀请": up to five mobile numbers or e-mail addresses. Addresses go to
// the server (804), numbers get a text message with the company's
// invitation address (358). What was typed stays for the login member
// when he backs out, until it is sent.

#include "Core/Screens/BaseViewController.h"

#include <QList>
#include <QStringList>

class Button;
class TextField;

class AskContactViewController : public BaseViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("AskContactViewController");
    static constexpr int kFieldCount = 5;
    // The entries of earlier devices, kept for everyone under one key;
    // dropped at the first opening.
    static inline const QString kSharedEntriesKey = QStringLiteral("105");

    explicit AskContactViewController(QWidget *parent = nullptr);

    // Where the login member's entries are kept.
    static QString entriesKey();
    TextField *textField(int index) const { return m_fields.value(index); }
    Button *button() const { return m_button; }

    void askAction();
    void backAction() override;

protected:
    void viewDidLoad() override;
    // A tap beside the fields ends editing in all of them.
    void mousePressEvent(QMouseEvent *event) override;

private:
    QStringList typedTexts() const;
    void restoreEntries();

    QList<TextField *> m_fields;
    Button *m_button = nullptr;
    // What was last sent: backing out with just that saves nothing.
    QStringList m_sent;
};
