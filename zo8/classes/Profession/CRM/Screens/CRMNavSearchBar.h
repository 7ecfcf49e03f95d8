#pragma once

// The client search's bar: the keyword field, the button that chooses what
// the keyword is matched against (client or contact person, region,
// follower) and "取消". A chosen condition empties the field and shows the
// matching placeholder; it does not search by itself.

#include <QPointer>
#include <QWidget>

class Button;
class CRMNavSearchBarDelegate;
class TextField;

class CRMNavSearchBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;

    explicit CRMNavSearchBar(QWidget *parent = nullptr);
    ~CRMNavSearchBar() override;

    // A bar with the condition, 20 points from the top, as wide as the screen.
    static CRMNavSearchBar *newSearchBar(const QString &condition);
    void initBar(const QString &condition);

    void setDelegate(CRMNavSearchBarDelegate *delegate) { m_delegate = delegate; }
    CRMNavSearchBarDelegate *delegate() const { return m_delegate; }
    // Null when no condition was chosen.
    QString searchCondition() const { return m_searchCondition; }
    TextField *textField() const { return m_textField; }
    Button *btnDownDrop() const { return m_btnDownDrop; }
    Button *btnCancel() const { return m_btnCancel; }

    bool becomeFirstResponder();
    void resignFirstResponder();

    void btnCancelClick();
    void btnDropDownClick();
    void menuItemClick(const QString &title);
    void textFieldDidSearch();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CRMNavSearchBarDelegate *m_delegate = nullptr;
    QString m_searchCondition;
    TextField *m_textField;
    Button *m_btnDownDrop;
    Button *m_btnCancel;
};
