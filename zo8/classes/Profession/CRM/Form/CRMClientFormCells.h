#pragma once

// The client form's cells: one line of text bound to a property of a record
// (64 characters at most), several lines bound the same way, and one contact
// person as a block of a head row and eight field rows. A person without an
// id is being created: every row is editable and shown. A stored person is
// read-only, empty rows collapse and the telephone and mobile rows dial.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QPointer>
#include <QString>
#include <memory>

class CRMLinkData;
class PelmoTableViewCellDelegate;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QObject;

class CRMCreateTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 64;
    explicit CRMCreateTableViewCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    // A text size of the form at the member's chosen font size (the
    // standard 16 keeps it).
    static int fontPixels(int standard);
    // A caption column: its standard width, wider where the caption at the
    // chosen size needs more.
    static int captionWidth(const QLabel *caption, int standard);
    QLabel *caption() const { return m_caption; }

    // `model` is a gadget record; its property `propertyName` is shown and
    // written on every keystroke.
    void configuration(void *model, const QMetaObject *meta, const QString &propertyName, const QString &caption,
                       bool readOnly);
    QLineEdit *textField() const { return m_textField; }
    // The field's text as drawn: whole while edited or where it fits, else
    // cut with an ellipsis.
    QString drawnText() const;
    // 0: no limit.
    void setMaxLength(int length) { m_maxLength = length; }
    // The button at the row's right edge (the address row's map), made on
    // first use; null until then.
    QPushButton *trailingButton(bool make);
    // Whether `replacement` may replace `length` characters of `current`.
    static bool shouldChange(const QString &current, int length, const QString &replacement);

private:
    QLabel *m_caption;
    QLineEdit *m_textField;
    QPushButton *m_trailing = nullptr;
    void *m_model = nullptr;
    const QMetaObject *m_meta = nullptr;
    QString m_propertyName;
    QString m_before;
    int m_maxLength = kMaxLength;
};

class CRMCreateRemarkTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    explicit CRMCreateRemarkTableViewCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    void configuration(void *model, const QMetaObject *meta, const QString &propertyName, const QString &placeholder);
    QPlainTextEdit *textView() const { return m_textView; }

private:
    QPlainTextEdit *m_textView;
    void *m_model = nullptr;
    const QMetaObject *m_meta = nullptr;
    QString m_propertyName;
};

class CRMCreateClientLinkManGroupTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CRMCreateClientLinkManGroupTableViewCell");
    static constexpr int kHeadHeight = 40;
    static constexpr int kRowHeight = 44;
    static constexpr int kSummaryHeight = 43;
    static constexpr int kFields = 8;

    explicit CRMCreateClientLinkManGroupTableViewCell(const QString &reuseIdentifier = kIdentifier,
                                                      QWidget *parent = nullptr);

    // The block's height: every row while editable, else the head and the
    // rows that hold a value.
    static float calculate(const CRMLinkData &link);
    void configuration(const std::shared_ptr<CRMLinkData> &link);
    void setDelegate(PelmoTableViewCellDelegate *delegate) { m_delegate = delegate; }
    void setHeading(const QString &text);
    // New clients import from the phone book; stored ones edit in the editor.
    void setShowsEdit(bool edit);

    QLineEdit *field(int index) const { return m_fields[index]; }
    QWidget *fieldRow(int index) const { return m_rows[index]; }
    QPushButton *editBut() const { return m_editBut; }
    QPushButton *phoneLeadBut() const { return m_phoneLeadBut; }
    QPushButton *deleteBut() const { return m_deleteBut; }
    QLabel *numLab() const { return m_numLab; }
    const std::shared_ptr<CRMLinkData> &linkData() const { return m_link; }
    // The field names of the rows, in order.
    static const QStringList &fieldNames();
    // Digits only: shown blue as a dialable number.
    static bool isDigitsOnly(const QString &text);

    void report(const QString &operation);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void layoutSubviews() override;

private:
    std::shared_ptr<CRMLinkData> m_link;
    PelmoTableViewCellDelegate *m_delegate = nullptr;
    QWidget *m_headView;
    QLabel *m_numLab;
    QPushButton *m_editBut;
    QPushButton *m_phoneLeadBut;
    QPushButton *m_deleteBut;
    QWidget *m_rows[kFields];
    QLineEdit *m_fields[kFields];
    bool m_binding = false;
};
