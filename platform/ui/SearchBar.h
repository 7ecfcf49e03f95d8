#pragma once

// A search field in a grey bar: magnifier, placeholder, optional cancel
// button, and callbacks for typing, the search key and cancel.

#include <QWidget>
#include <functional>

class TextField;
class QPushButton;

class SearchBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;

    explicit SearchBar(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    QString placeholder() const;
    void setPlaceholder(const QString &placeholder);
    bool showsCancelButton() const { return m_showsCancel; }
    void setShowsCancelButton(bool shows);
    void setCancelButtonTitle(const QString &title);
    TextField *textField() const { return m_field; }
    QPushButton *cancelButton() const { return m_cancel; }

    void setTextChangedHandler(std::function<void(const QString &)> handler) { m_changed = std::move(handler); }
    void setSearchButtonHandler(std::function<void(const QString &)> handler) { m_search = std::move(handler); }
    void setCancelButtonHandler(std::function<void()> handler) { m_cancelHandler = std::move(handler); }
    void setBeginEditingHandler(std::function<void()> handler) { m_begin = std::move(handler); }

    bool becomeFirstResponder();
    void resignFirstResponder();

    QSize sizeHint() const override { return QSize(320, kHeight); }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The field's text and placeholder and "取消" at the text scale of the
    // moment: a bar made before the member chose another size takes it when
    // shown again.
    void applyTextScale();

    TextField *m_field;
    QPushButton *m_cancel;
    bool m_showsCancel = false;
    double m_textScale = 0;
    std::function<void(const QString &)> m_changed;
    std::function<void(const QString &)> m_search;
    std::function<void()> m_cancelHandler;
    std::function<void()> m_begin;
};
