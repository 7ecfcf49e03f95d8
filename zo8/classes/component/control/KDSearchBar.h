#pragma once

// The search field of the task and project searches: a drop-down button
// choosing what the text is matched against (the condition), a person
// button for conditions that name a person, and a cancel button. The bar
// searches nothing itself: it reports to its delegate, which reads
// searchCondition(), contact() and the field's text.

#include "Foundation/QVRJsonModel.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <memory>

class Button;
class KDSearchBarDelegate;
class QLabel;

class TextField;

class KDSearchBar : public QWidget {
    Q_OBJECT
public:
    // The person: a contact record (displayName or mName, and coId).
    using Contact = std::shared_ptr<QVRJsonModel>;

    static constexpr int kHeight = 44;

    explicit KDSearchBar(QWidget *parent = nullptr);
    // A bar as wide as the screen, starting with that condition.
    static KDSearchBar *newSearchBar(const QString &condition, QWidget *parent = nullptr);
    // A non-empty text becomes the condition; otherwise "默认条件" shows and
    // the condition is null.
    void initBar(const QString &condition);

    Button *btnDownDrop() const { return m_btnDownDrop; }
    TextField *textField() const { return m_textField; }
    Button *btnCancel() const { return m_btnCancel; }
    Button *btnMan() const { return m_btnMan; }
    QLabel *manImage() const { return m_manImage; }

    KDSearchBarDelegate *delegate() const { return m_delegate; }
    // Not owned. Asks the delegate for the person conditions.
    void setDelegate(KDSearchBarDelegate *delegate);
    QString searchCondition() const { return m_searchCondition; }
    Contact contact() const { return m_contact; }
    QVariantList shouldSelectManTitles() const { return m_shouldSelectManTitles; }
    bool isPersonCondition() const;

    bool becomeFirstResponder();
    bool resignFirstResponder();
    // The person chosen in the owner's picker (under a person condition only).
    void selectMan(const Contact &person);
    void layoutSubviews();

    // Actions of the controls.
    void btnManClick();
    void btnCancelClick();
    void btnDropDownClick();
    void textFieldTextChange();
    void textFieldDidSearch();
    void menuItemClick(const QString &title);
    // The condition menu shown last (null when none is up).
    QMenu *conditionMenu() const { return m_menu; }

    static QString displayNameOf(const Contact &contact);

protected:
    // The colleague of that name in that company, from the local store.
    virtual Contact colleagueNamed(const QString &name, const QString &coId) const;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Button *m_btnDownDrop;
    TextField *m_textField;
    Button *m_btnCancel;
    Button *m_btnMan;
    QLabel *m_manImage;
    KDSearchBarDelegate *m_delegate = nullptr;
    QString m_searchCondition;
    Contact m_contact;
    QVariantList m_shouldSelectManTitles;
    QPointer<QMenu> m_menu;
    bool m_refusingFocus = false;
};
