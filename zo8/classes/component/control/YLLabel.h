#pragma once

// A view that draws a justified multi-paragraph text, 8 points in from each
// side, 11 points after each paragraph. Text that does not fit in the
// height is not drawn.

#include <QColor>
#include <QFont>
#include <QWidget>
#include <optional>

class QTextDocument;

class YLLabel : public QWidget {
    Q_OBJECT
public:
    explicit YLLabel(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString string() const { return m_string; }
    // Only stored; the next drawing uses them. Without a font the bold
    // system font of 12 points is used, without a colour the default one.
    void setFont(const QFont &font) { m_font = font; }
    std::optional<QFont> font() const { return m_font; }
    void setTextColor(const QColor &color) { m_textColor = color; }
    std::optional<QColor> textColor() const { return m_textColor; }

    // The laid-out text as it is drawn (for tests and measurements).
    void formatString(QTextDocument &document);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_string;
    std::optional<QFont> m_font;
    std::optional<QColor> m_textColor;
};
