#pragma once

// The one-value editors of the profile screen. None talks to the server:
// each checks its value and hands it back through its finish callback; the
// opener sends the change.
//   ChangeViewController          one line checked against a pattern (name, member number)
//   ChangeSignViewController      the signature, at most 30 UTF-16 units
//   ChangeShortCodeViewController the short number, unchecked
//   ChangeSexViewController       "男" / "女", answered as 1 / 2

#include "Core/Screens/BaseViewController.h"

#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QPointer>

class Label;
class TableView;
class TextField;
class TextView;
class UserInfoViewController;

// The checks of the editors, apart from their screens.
class ProfileFieldRules {
public:
    static inline const QString kPelmoNoError = QStringLiteral("佩莫号格式不正确，请重新输入");
    // A name of the right length with a character the name may not hold.
    static inline const QString kNameCharactersError = QStringLiteral("名字只能使用汉字、字母、数字、下划线、点和短横线");
    static constexpr int kSignLimit = 30;

    // Whole-text match of a pattern in QRegularExpression's syntax, with
    // Unicode properties so that \w and \d take any script's letters and digits.
    static bool matches(const QString &pattern, const QString &text);
    // The alert the generic editor shows for the text; null when it passes.
    // The member-number editor (known by its error text) holds an all-digit
    // text to 4-10 digits; the name editor's refusal of a name of 2-20
    // characters names the characters instead of the length.
    static QString check(const QString &text, const QString &pattern, const QString &errorText,
                         const QString &emptyText);
    // At most kSignLimit units, never ending inside a surrogate pair.
    static QString cutSignature(const QString &text);
    // What the signature and short-number editors hand back: the text, or
    // two blanks for an empty one.
    static QString returnedValue(const QString &text);
};

class ChangeViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString string MEMBER string)
    Q_PROPERTY(QString regexstring MEMBER regexstring)
    Q_PROPERTY(QString errorstring MEMBER errorstring)
    Q_PROPERTY(QString emptyString MEMBER emptyString)
public:
    explicit ChangeViewController(QWidget *parent = nullptr);

    QString string;
    QString regexstring;
    QString errorstring;
    QString emptyString;

    TextField *fieldstring() const { return m_field; }
    void saveAction();
    void textFieldDidEndEditing();

protected:
    void viewDidLoad() override;

private:
    TextField *m_field = nullptr;
};

class ChangeSignViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString sign MEMBER sign)
public:
    explicit ChangeSignViewController(QWidget *parent = nullptr);

    QString sign;

    TextView *textviewsign() const { return m_text; }
    Label *detail() const { return m_detail; }
    void saveAction();

protected:
    void viewDidLoad() override;

private:
    void textViewDidChange();

    TextView *m_text = nullptr;
    Label *m_detail = nullptr;
    bool m_cutting = false;
};

class ChangeShortCodeViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString shortCode MEMBER shortCode)
public:
    explicit ChangeShortCodeViewController(QWidget *parent = nullptr);

    QString shortCode;

    TextField *shortCodeTextField() const;
    void saveAction();

protected:
    void viewDidLoad() override;

private:
    QPointer<TextField> m_field;
};

class ChangeSexViewController : public BaseViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    explicit ChangeSexViewController(QWidget *parent = nullptr);

    QPointer<UserInfoViewController> controller;
    QString sex;

    TableView *tableView() const { return m_table; }
    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TableView *m_table = nullptr;
};

// Shared look and leaving of the profile screens.
class ProfileScreenSupport {
public:
    static constexpr quint32 kBackground = 0xF8F8F8;
    static constexpr quint32 kSeparator = 0xE1E1E1;
    // A left bar button with the title that runs the screen's back action.
    static void setLeftButton(ViewController *screen, const QString &title);
    // The signature and short-number leaving: a screen alone in its stack
    // (presented) is dismissed and reports afterwards; a pushed one reports
    // first and goes back.
    static void finishWithValue(BaseViewController *screen, const QString &value);
    // The back title naming the screen below on the stack; `fallback` when
    // there is none to name.
    static QString backTitle(const ViewController *screen, const QString &fallback);
};
