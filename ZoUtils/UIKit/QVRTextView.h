#pragma once

// The composer input behind every chat, discussion, reply and publish bar.
// Emoji show as inline images while text() hands them back as their
// bracket codes; mentions appended with appendBlockText() go whole with one
// backspace at their end; a placeholder shows while the view is empty; the
// height follows the content between minHeight and maxHeight, with a veto
// for the owner. Built on QTextEdit: a plain-text edit cannot hold images.
//
// Positions: block ranges and the ranges given to shouldChangeTextInRange()
// are both counted in the text as text() returns it (an emoji counts as its
// code's length); documentToTextPosition() converts a cursor position.

#include "QVRFaceMap.h"

#include <QFont>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QTextEdit>
#include <functional>

class QLabel;
class QVRTextViewDelegate;

struct QVRTextRange {
    int location = 0;
    int length = 0;
    int end() const { return location + length; }
    bool operator==(const QVRTextRange &other) const = default;
};

class QVRTextView : public QTextEdit {
    Q_OBJECT
public:
    explicit QVRTextView(QWidget *parent = nullptr);
    ~QVRTextView() override;

    // The plain text with every emoji as its code; null for a blank text
    // (empty, white space only, "null" or "(null)").
    QString text() const;
    // Codes of the face map become images; other bracketed texts stay.
    void setText(const QString &text);

    // Inserts the emoji of a code at the cursor; nothing when the code is
    // not in the face map or its image is missing. Owner told in every case.
    void appendAttachmentText(const QString &code);
    // Deletes the character before the cursor (an emoji goes whole).
    void removeLastAttachmentText();
    // Appends an atomic block (a mention) at the end of the text.
    void appendBlockText(const QString &block);
    // The edit proposed for a range of text(); false when the view handled
    // it itself (a backspace at the end of the last block removes the block).
    bool shouldChangeTextInRange(QVRTextRange range, const QString &replacement);
    QList<QVRTextRange> textBlockRanges() const;

    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString &placeholder);
    QLabel *placeholderLabel() const { return m_placeholderLabel; }

    // The font of text and emoji (17 points unless set).
    QFont textFont() const;
    void setTextFont(const QFont &font);
    QColor textColor() const;
    void setTextColor(const QColor &color);
    QMargins textContainerInset() const { return m_inset; }
    void setTextContainerInset(const QMargins &inset);
    Qt::Alignment singleLineAlignment() const { return m_singleLineAlignment; }
    void setSingleLineAlignment(Qt::Alignment alignment);

    double maxHeight() const { return m_maxHeight; }
    void setMaxHeight(double height) { m_maxHeight = height; }
    double minHeight() const { return m_minHeight; }
    void setMinHeight(double height) { m_minHeight = height; }
    bool heightFollowContent() const { return m_heightFollowContent; }
    void setHeightFollowContent(bool follow) { m_heightFollowContent = follow; }
    // Plain values kept for the owner (width starts as the view's width);
    // named apart from QWidget's width() and height().
    double keptWidth = 0;
    double keptHeight = 0;

    QVRTextViewDelegate *qvrDelegate() const { return m_delegate; }
    void setQvrDelegate(QVRTextViewDelegate *delegate) { m_delegate = delegate; }
    // The platform delegate's textViewDidChange: typed edits and the
    // insert, remove and block operations above.
    void setDidChangeHandler(std::function<void()> handler) { m_didChange = std::move(handler); }

    // The content's height for a width, kept within min and max while the
    // height follows the content.
    double sizeThatFits(double width) const;
    double textSize() const { return sizeThatFits(QTextEdit::width()); }

    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled);
    // Scrolling disabled keeps the offset at (0, 4).
    QPoint contentOffset() const;
    void setContentOffset(const QPoint &offset);

    // Position in text() of a cursor position of the document.
    int documentToTextPosition(int position) const;
    // Number of emoji images in the document.
    int attachmentCount() const;

    // Copies emoji as their codes.
    QMimeData *createMimeDataFromSelection() const override;

    static const QVRFaceMap &getFaceMap() { return QVRFaceMap::builtIn(); }
    static QString faceKeyForValue(const QString &code, const QVRFaceMap &map) { return map.keyForValue(code); }
    static QRegularExpression regularForExpression() { return QVRFaceMap::regularForExpression(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    struct Block {
        QVRTextRange range;
        QString text;
    };

    void insertAttachment(QTextCursor &cursor, const QString &code, const QString &imageName);
    void applyExpressionText(const QString &text);
    void textChange();
    void layoutPlaceholder();
    void applyAlignment(Qt::Alignment alignment);
    void reconsiderBlocks();
    void tellDidChange();
    // Plain text with codes, whatever its content (not null-checked).
    QString rawText() const;

    QString m_placeholder;
    QLabel *m_placeholderLabel;
    QFont m_textFont;
    bool m_fontSet = false;
    QColor m_textColor;
    QMargins m_inset;
    Qt::Alignment m_singleLineAlignment = Qt::AlignLeft;
    double m_maxHeight = 100;
    double m_minHeight = 30;
    bool m_heightFollowContent = true;
    bool m_scrollEnabled = true;
    QVRTextViewDelegate *m_delegate = nullptr;
    std::function<void()> m_didChange;
    QList<Block> m_blocks;
    int m_programmatic = 0;
    int m_imageSerial = 0;
};
