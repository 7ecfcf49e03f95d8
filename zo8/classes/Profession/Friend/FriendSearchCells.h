#pragma once

// The rows of the friend search: the typed text to search the server for,
// and an address-book entry with its mobile number.

#include "component/control/QVRGroupTableViewCell.h"

#include <QPointer>
#include <memory>

class ImageView;
class Label;
class LocalPhoneContactData;
class ViewController;

class FriendSearchResultCell : public QVRGroupTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("FriendSearchResultCell");
    explicit FriendSearchResultCell(QWidget *parent = nullptr);
    Label *searchText() const { return m_searchText; }
    ViewController *containerViewController() const { return m_container; }
    void setContainerViewController(ViewController *controller) { m_container = controller; }
    static float calculate() { return 50; }

private:
    Label *m_searchText;
    QPointer<ViewController> m_container;
};

class FriendSearchPhoneResultTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("FriendSearchPhoneResultTableViewCell");
    static constexpr quint32 kMatchColor = 0x576B95;
    explicit FriendSearchPhoneResultTableViewCell(QWidget *parent = nullptr);
    ImageView *mLogo() const { return m_logo; }
    Label *name() const { return m_name; }
    Label *phoneText() const { return m_phoneText; }
    std::shared_ptr<LocalPhoneContactData> model() const { return m_model; }
    void configuration(const std::shared_ptr<LocalPhoneContactData> &entry);
    // The mobile line: light grey, the first occurrence of `searchText` in
    // the number coloured; empty without a number.
    void showPhone(const QString &searchText);
    static float calculate() { return 55; }

private:
    ImageView *m_logo;
    Label *m_name;
    Label *m_phoneText;
    std::shared_ptr<LocalPhoneContactData> m_model;
};
