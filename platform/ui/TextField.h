#pragma once

// A one-line text field: placeholder, secure entry, a keyboard type hint,
// a clear button, views at its left and right, and callbacks for return,
// text changes and the start and end of editing.

#include <QLineEdit>
#include <QPointer>
#include <functional>

class Button;

class TextField : public QLineEdit {
    Q_OBJECT
public:
    enum class KeyboardType { Default, NumberPad, DecimalPad, PhonePad, EmailAddress, URL };
    enum class ViewMode { Never, WhileEditing, UnlessEditing, Always };

    explicit TextField(QWidget *parent = nullptr);

    QString placeholder() const { return placeholderText(); }
    void setPlaceholder(const QString &placeholder) { setPlaceholderText(placeholder); }
    bool isSecureTextEntry() const { return echoMode() == QLineEdit::Password; }
    void setSecureTextEntry(bool secure);
    // A hint to the input method, as the phone's keyboard type is.
    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type);
    ViewMode clearButtonMode() const { return m_clearMode; }
    void setClearButtonMode(ViewMode mode);
    Button *clearButton() const { return m_clearButton; }

    // The field takes the views over; their size hints give their size.
    QWidget *leftView() const { return m_leftView; }
    void setLeftView(QWidget *view, ViewMode mode = ViewMode::Always);
    QWidget *rightView() const { return m_rightView; }
    void setRightView(QWidget *view, ViewMode mode = ViewMode::Always);

    void setTextColor(const QColor &color);
    void setTextFont(const QFont &font) { setFont(font); }

    void setReturnHandler(std::function<void()> handler) { m_returnHandler = std::move(handler); }
    // Runs for every change, typed or set.
    void setTextChangedHandler(std::function<void(const QString &)> handler) { m_changedHandler = std::move(handler); }
    void setEditingBeganHandler(std::function<void()> handler) { m_beganHandler = std::move(handler); }
    void setEditingEndedHandler(std::function<void()> handler) { m_endedHandler = std::move(handler); }

    bool becomeFirstResponder();
    void resignFirstResponder();
    bool isEditing() const { return hasFocus(); }

    QSize sizeHint() const override;
    // The text as the field draws it: while editing, all of it (scrolled to
    // the cursor); otherwise its start, cut with an ellipsis where it is
    // longer than the room.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    static bool shows(ViewMode mode, bool editing);
    void relayout();
    // Where the text is drawn: inside the frame, the side views and the
    // field's own margin.
    QRect textRoom() const;

    KeyboardType m_keyboardType = KeyboardType::Default;
    ViewMode m_clearMode = ViewMode::Never;
    Button *m_clearButton;
    QPointer<QWidget> m_leftView;
    QPointer<QWidget> m_rightView;
    ViewMode m_leftMode = ViewMode::Always;
    ViewMode m_rightMode = ViewMode::Always;
    std::function<void()> m_returnHandler;
    std::function<void(const QString &)> m_changedHandler;
    std::function<void()> m_beganHandler;
    std::function<void()> m_endedHandler;
};
