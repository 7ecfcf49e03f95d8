#pragma once

// The multi-line input of the composers: one line high at first, it grows
// with its text up to the height of its maximum line count and then
// scrolls. It changes only its own height (setFrame, no layout manager);
// the owner moves the rest of its layout in the height callbacks.

#include "UIExpandingTextViewInternal.h"

#include <QFont>
#include <QLabel>
#include <QRect>
#include <QWidget>

#include "EtCommonBackground.h"
class QTimer;
class UIExpandingTextViewDelegate;

class UIExpandingTextView : public QWidget {
    Q_OBJECT
public:
    // withBg adds the stretchable background picture.
    UIExpandingTextView(const QRect &frame, bool withBg, QWidget *parent = nullptr);
    ~UIExpandingTextView() override;

    UIExpandingTextViewInternal *internalTextView() const { return m_internal; }
    QWidget *textViewBackgroundImage() const { return m_background; }
    QLabel *placeholderLabel() const { return m_placeholderLabel; }
    // 0 hidden, 1 shown.
    double placeholderAlpha() const { return m_placeholderAlpha; }

    void setMaximumNumberOfLines(int lines);
    int maximumNumberOfLines() const { return m_maximumNumberOfLines; }
    void setMinimumNumberOfLines(int lines);
    int minimumNumberOfLines() const { return m_minimumNumberOfLines; }
    int minimumHeight() const { return m_minimumHeight; }
    void setMinimumHeight(int height) { m_minimumHeight = height; }
    int maximumHeight() const { return m_maximumHeight; }

    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString &placeholder);
    bool defaultLeft() const { return m_defaultLeft; }
    void setDefaultLeft(bool left);
    bool animateHeightChange() const { return m_animateHeightChange; }
    void setAnimateHeightChange(bool animate) { m_animateHeightChange = animate; }
    bool forceSizeUpdate() const { return m_forceSizeUpdate; }

    // The text with emoji as codes (null when blank).
    QString text() const { return m_internal->text(); }
    void setText(const QString &text);
    void clearText();
    QFont font() const { return m_internal->textFont(); }
    // Measures both limits again for the new font.
    void setFont(const QFont &font);
    void setTextColor(const QColor &color) { m_internal->setTextColor(color); }
    QColor textColor() const { return m_internal->textColor(); }
    void setTextAlignment(Qt::Alignment alignment);
    Qt::Alignment textAlignment() const;
    void setEditable(bool editable) { m_internal->setReadOnly(!editable); }
    bool isEditable() const { return !m_internal->isReadOnly(); }
    bool hasText() const { return !m_internal->document()->isEmpty(); }
    bool becomeFirstResponder();
    bool resignFirstResponder();

    // The frame rule: background and internal view follow the frame.
    void setFrame(const QRect &frame);
    QRect frame() const { return geometry(); }
    void sizeToFit();
    QRect originalFrame() const { return m_originalFrame; }
    void setOriginalFrame(const QRect &frame) { m_originalFrame = frame; }

    UIExpandingTextViewDelegate *delegate() const { return m_delegate; }
    // Not owned.
    void setDelegate(UIExpandingTextViewDelegate *delegate) { m_delegate = delegate; }

    // The text-change pass (textViewDidChange: of the internal view).
    void textViewDidChange();
    // The change filter for a proposed edit.
    bool shouldChangeTextInRange(const QVRTextRange &range, const QString &replacement);

private:
    int measureHeight(int lines);
    void growDidStop();
    void applyInternalFrame(const QRect &frame);

    UIExpandingTextViewInternal *m_internal = nullptr;
    EtCommonBackground *m_background = nullptr;
    QLabel *m_placeholderLabel = nullptr;
    double m_placeholderAlpha = 1;
    int m_minimumHeight = 0;
    int m_maximumHeight = 0;
    int m_maximumNumberOfLines = 0;
    int m_minimumNumberOfLines = 0;
    bool m_animateHeightChange = true;
    bool m_forceSizeUpdate = false;
    bool m_defaultLeft = false;
    QString m_placeholder;
    QRect m_originalFrame;
    UIExpandingTextViewDelegate *m_delegate = nullptr;
    QTimer *m_growTimer = nullptr;
    bool m_inPass = false;
};
