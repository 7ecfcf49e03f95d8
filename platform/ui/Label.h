#pragma once

// A text label: plain or rich (HTML subset) text, a number of lines (1
// shows one line, elided at the end, line breaks as spaces; n shows at most
// n wrapped lines, the last elided when more follow; 0 means as many as
// needed), alignment, colour and font.

#include <QLabel>

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget *parent = nullptr);
    explicit Label(const QString &text, QWidget *parent = nullptr);

    // Plain text; text() gives it back whole even while it shows elided.
    void setText(const QString &text);
    QString text() const { return m_text; }
    // Rich text (Qt's HTML subset); links call the link handler.
    void setAttributedText(const QString &html);
    QString attributedText() const { return m_rich ? m_text : QString(); }
    bool isRichText() const { return m_rich; }

    int numberOfLines() const { return m_lines; }
    void setNumberOfLines(int lines);
    // A one-line label never wraps (its text is cut with an ellipsis);
    // wrapping applies to labels of more lines.
    void setWordWrap(bool wrap);
    void setTextColor(const QColor &color);
    QColor textColor() const;
    void setTextFont(const QFont &font);
    void setTextAlignment(Qt::Alignment alignment) { setAlignment(alignment); }
    void setLinkHandler(std::function<void(const QString &link)> handler);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Height the text needs at the given width.
    int heightForWidth(int width) const override;

signals:
    // The text, or its kind (plain or rich), was set to something else.
    void textChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refresh();

    QString m_text;
    // The colour this label set last and the palette it left then.
    QColor m_setColor;
    qint64 m_setPalette = 0;
    // What was last handed to QLabel.
    QString m_shown;
    bool m_rich = false;
    int m_lines = 1;
    std::function<void(const QString &)> m_linkHandler;
};
