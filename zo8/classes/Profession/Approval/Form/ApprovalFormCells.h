#pragma once

// The fixed rows of the approval form: title, content, attachments, the
// add-line button, the total with the actual amount, cause and leave hours,
// and one clock record. Each shows what the form gives it and reports edits
// through its handler; none keeps form state of its own.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QPointer>
#include <functional>

class Button;
class Label;
class QVRAddFileSubView;
class QVRTextView;
class TextField;

class ApprovalThemeCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("themeCell");
    ApprovalThemeCell();
    TextField *titleTextField() const { return m_field; }
    void configuration(const QString &title, bool editable, std::function<void(const QString &)> changed);

protected:
    void layoutSubviews() override;

private:
    Label *m_caption;
    TextField *m_field;
    std::function<void(const QString &)> m_changed;
};

class ApprovalContentCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("contentCell");
    ApprovalContentCell();
    QVRTextView *contentTextView() const { return m_text; }
    Label *caption() const { return m_caption; }
    // maxLength 0: no limit.
    void configuration(const QString &caption, const QString &text, int maxLength,
                       std::function<void(const QString &)> changed);

protected:
    void layoutSubviews() override;

private:
    Label *m_caption;
    QVRTextView *m_text;
    int m_maxLength = 0;
    std::function<void(const QString &)> m_changed;
};

// Holds the form's attachment editor while the row is shown; gives it back
// to its owner when the cell goes.
class ApprovalFileCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("fileCell");
    ApprovalFileCell();
    ~ApprovalFileCell() override;
    void configuration(QVRAddFileSubView *editor, QWidget *owner);

protected:
    void layoutSubviews() override;

private:
    QPointer<QVRAddFileSubView> m_editor;
    QPointer<QWidget> m_owner;
};

class ApprovalAddLineCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("addDetailed");
    ApprovalAddLineCell();
    Button *addButton() const { return m_add; }
    // A modification adds no lines: the button shows it cannot.
    void configuration(bool enabled, std::function<void()> action);

protected:
    void layoutSubviews() override;

private:
    Button *m_add;
    std::function<void()> m_action;
};

class ApprovalTotalCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("tMoneyCell");
    ApprovalTotalCell();
    Label *tMoney() const { return m_total; }
    TextField *rMoney() const { return m_real; }
    bool realShown() const;
    // realAmount is shown only when showReal; it is editable only then and
    // when editable.
    void configuration(const QString &total, bool showReal, const QString &realAmount, bool editable,
                       std::function<void(const QString &)> changed);
    // One line at the standard size; above it, with the real amount shown,
    // a line for each amount.
    static int rowHeight(bool showReal);

protected:
    void layoutSubviews() override;

private:
    static bool stacked(bool showReal);
    static int lineHeight();

    Label *m_totalCaption;
    Label *m_total;
    Label *m_realCaption;
    TextField *m_real;
    // Set while the row fills the field itself (the total copied in, a
    // stored amount): the length limit holds for typing only.
    bool m_filling = false;
    std::function<void(const QString &)> m_changed;
};

// Cause or leave hours: a caption and the chosen value.
class ApprovalChoiceCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kCause = QStringLiteral("shiyouCell");
    static inline const QString kHours = QStringLiteral("shichangCell");
    explicit ApprovalChoiceCell(const QString &identifier);
    Label *valueLabel() const { return m_value; }
    void configuration(const QString &caption, const QString &value);

protected:
    void layoutSubviews() override;

private:
    Label *m_caption;
    Label *m_value;
};

class ApprovalDakaCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("dakaDetialCell");
    ApprovalDakaCell();
    Label *timeLabel() const { return m_time; }
    Label *addrLabel() const { return m_addr; }
    // gmt 0: "未打卡" and no address.
    void configuration(qint64 gmt, const QString &addr);

protected:
    void layoutSubviews() override;

private:
    Label *m_time;
    Label *m_addr;
};
