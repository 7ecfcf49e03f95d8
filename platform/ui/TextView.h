#pragma once

// A multi-line text input with a placeholder.

#include <QPlainTextEdit>
#include <functional>

class TextView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextView(QWidget *parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString &text) { setPlainText(text); }
    QString placeholder() const { return placeholderText(); }
    void setPlaceholder(const QString &placeholder) { setPlaceholderText(placeholder); }
    bool isEditable() const { return !isReadOnly(); }
    void setEditable(bool editable) { setReadOnly(!editable); }
    void setTextColor(const QColor &color);
    void setTextFont(const QFont &font) { setFont(font); }
    // The height in points the text takes wrapped at the view's width, its
    // margins included (the document of a plain text view counts lines).
    int contentHeight() const;
    // Runs for every change, typed or set.
    void setTextChangedHandler(std::function<void(const QString &)> handler) { m_changedHandler = std::move(handler); }

private:
    std::function<void(const QString &)> m_changedHandler;
};
