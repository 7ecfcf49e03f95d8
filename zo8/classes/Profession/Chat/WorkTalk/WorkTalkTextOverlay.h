#pragma once

// The enlarged text of a progress entry: one white full-window view on the
// key window, shared by every row. It is made on the first double tap and
// goes away when a tap hides it. Emoji codes of the face map become their
// pictures; a text wider than the view is left-aligned, a narrower one
// centred both ways.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QTextEdit;

// One run of the enlarged text: plain text, or the picture of an emoji code.
struct WorkTalkExpressionPiece {
    QString text;       // the text, or the code the picture stands for
    QString imageName;  // empty for plain text
    bool operator==(const WorkTalkExpressionPiece &other) const = default;
};

class WorkTalkTextOverlay : public QWidget {
    Q_OBJECT
public:
    // Shows the text over the key window, making the view when none is shown.
    static WorkTalkTextOverlay *showText(const QString &text);
    // The view while it is shown; null otherwise.
    static WorkTalkTextOverlay *current();

    // The text split at the emoji codes that name a picture of the face map.
    static QList<WorkTalkExpressionPiece> expressionText(const QString &text);

    QTextEdit *textView() const { return m_textView; }
    Qt::Alignment textAlignment() const { return m_alignment; }
    // The room above the text that centres it vertically.
    int topInset() const { return m_topInset; }
    // A tap: hides and removes the view.
    void handlesingleClickTapFrom();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WorkTalkTextOverlay(QWidget *window);
    void setText(const QString &text);
    void centre();

    QTextEdit *m_textView = nullptr;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    int m_topInset = 0;
    static QPointer<WorkTalkTextOverlay> s_current;
};
