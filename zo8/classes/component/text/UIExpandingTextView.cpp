/*
 * Wraps an internal text view, measures its text after each change and resizes itself between a
 * lower and an upper height. Edits are first filtered by shouldChangeTextInRange; the resulting
 * change arrives through the owner callbacks at textViewDidChange, which updates placeholder,
 * height, scrolling and alignment. The limits come from measureHeight, which puts probe text into
 * the same internal view and restores the content afterwards. Delegate answers are optional, so
 * each question has a default here.
 */
#include "UIExpandingTextView.h"

#include "EtCommonBackground.h"
#include "UIExpandingTextViewDelegate.h"
#include "ui/UIStyle.h"

#include <QScopedPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

namespace {
// The platform's default duration of a view animation.
constexpr int kGrowAnimationMs = 200;
} // namespace

UIExpandingTextView::UIExpandingTextView(const QRect &frame, bool withBg, QWidget *parent) : QWidget(parent)
{
    m_originalFrame = frame;
    m_forceSizeUpdate = false;
    setGeometry(frame);

    m_background = new EtCommonBackground(this);
    m_background->setGeometry(0, 0, frame.width(), frame.height());
    m_background->setVisible(withBg);

    m_internal = new UIExpandingTextViewInternal(this);
    applyInternalFrame(frame);
    m_internal->setHeightFollowContent(false);
    UIExpandingTextViewInternal::Owner owner;
    // These callbacks read m_delegate when they run, so a delegate set or replaced after
    // construction is picked up.
    owner.shouldBeginEditing = [this] {
        const auto answer = m_delegate ? m_delegate->expandingTextViewShouldBeginEditing(this) : std::nullopt;
        return answer.value_or(true);
    };
    owner.shouldEndEditing = [this] {
        const auto answer = m_delegate ? m_delegate->expandingTextViewShouldEndEditing(this) : std::nullopt;
        return answer.value_or(true);
    };
    owner.didBeginEditing = [this] {
        if (m_delegate)
            m_delegate->expandingTextViewDidBeginEditing(this);
    };
    owner.didEndEditing = [this] {
        if (m_delegate)
            m_delegate->expandingTextViewDidEndEditing(this);
    };
    owner.shouldChangeText = [this](const QVRTextRange &range, const QString &replacement) {
        return shouldChangeTextInRange(range, replacement);
    };
    owner.didChange = [this] { textViewDidChange(); };
    owner.didChangeSelection = [this] {
        if (m_delegate)
            m_delegate->expandingTextViewDidChangeSelection(this);
    };
    m_internal->setOwner(std::move(owner));
    m_internal->setTextFont(UIStyle::font(15));
    m_internal->setContentInset(QMargins(0, -1, 0, -1));
    m_internal->setText(QStringLiteral("-"));
    m_internal->setScrollEnabled(false);
    m_internal->setAutoFillBackground(false);
    m_internal->setFrameShape(QFrame::NoFrame);
    m_internal->setStyleSheet(QStringLiteral("background: transparent;"));
    m_internal->viewport()->setAutoFillBackground(false);
    m_internal->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_placeholderLabel = new QLabel(m_internal);
    m_placeholderLabel->setGeometry(8, 0, qMax(0, width() - 16), height());
    m_placeholderLabel->setText(m_placeholder);
    m_placeholderLabel->setFont(m_internal->textFont());
    m_placeholderLabel->setStyleSheet(QStringLiteral("background: transparent; color: gray;"));
    m_placeholderLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_background->lower();

    // The timer has to exist before setMaximumNumberOfLines below, whose textViewDidChange call
    // starts it.
    m_growTimer = new QTimer(this);
    m_growTimer->setSingleShot(true);
    m_growTimer->setInterval(kGrowAnimationMs);
    connect(m_growTimer, &QTimer::timeout, this, [this] { growDidStop(); });

    setMinimumNumberOfLines(1);
    m_animateHeightChange = true;
    m_internal->setText(QString());
    setMaximumNumberOfLines(13);
    m_internal->setScrollEnabled(true);
    sizeToFit();
}

UIExpandingTextView::~UIExpandingTextView()
{
    // The internal view outlives this part of the object; it must not call
    // back into it while it goes.
    m_internal->setOwnerDetached(true);
    m_growTimer->stop();
}

void UIExpandingTextView::applyInternalFrame(const QRect &frame)
{
    // The sides lose 4 each, but the height is passed on unreduced: a 300 x 40 frame gives 292 x
    // 40 at (4, 4). textViewDidChange relies on this when it compares the internal view's height
    // with the height it wants for the frame.
    m_internal->setGeometry(4, 4, qMax(0, frame.width() - 8), frame.height());
}

// Measures in the live view, so that its font and width apply, then puts back text, selection,
// scrolling and the detached state.
int UIExpandingTextView::measureHeight(int lines)
{
    QTextCursor saved = m_internal->textCursor();
    const int anchor = saved.anchor();
    const int position = saved.position();
    // text() is null for blank content; the plain text keeps spaces or line breaks from being lost
    // on restore.
    QString text = m_internal->text();
    if (text.isNull())
        text = m_internal->toPlainText();
    const bool scroll = m_internal->isScrollEnabled();
    // The earlier state is saved rather than assumed, so a caller that has already detached the
    // owner stays detached.
    const bool detached = m_internal->ownerDetached();
    m_internal->setOwnerDetached(true);
    m_internal->setScrollEnabled(false);

    // A count of n measures n - 1 probe lines.
    QString probe = QStringLiteral("-");
    // 13 adds 11 lines to the first and measures 12; both 1 and 2 measure a single line.
    for (int i = 0; i < lines - 2; ++i)
        probe += QStringLiteral("\n|W|");
    m_internal->setText(probe);
    const int measured = int(m_internal->sizeThatFits(m_internal->QTextEdit::width()));

    m_internal->setScrollEnabled(scroll);
    m_internal->setText(text);
    QTextCursor restored(m_internal->document());
    // characterCount includes the closing paragraph separator, so the last valid cursor position
    // is one less, which is 0 in an empty document.
    const int last = m_internal->document()->characterCount() - 1;
    restored.setPosition(qBound(0, anchor, last));
    // Setting the anchor first and then moving with KeepAnchor restores the selection together
    // with its direction.
    restored.setPosition(qBound(0, position, last), QTextCursor::KeepAnchor);
    m_internal->setTextCursor(restored);
    m_internal->setOwnerDetached(detached);
    return measured;
}

void UIExpandingTextView::setMaximumNumberOfLines(int lines)
{
    if (lines == m_maximumNumberOfLines)
        return;
    m_maximumHeight = measureHeight(lines);
    m_maximumNumberOfLines = lines;
    // Forces the sizing branch even if the height already fits, so that the new limit also decides
    // about scrolling.
    m_forceSizeUpdate = true;
    textViewDidChange();
}

void UIExpandingTextView::setMinimumNumberOfLines(int lines)
{
    if (lines == m_minimumNumberOfLines)
        return;
    m_minimumHeight = measureHeight(lines);
    sizeToFit();
    m_minimumNumberOfLines = lines;
}

void UIExpandingTextView::setPlaceholder(const QString &placeholder)
{
    m_placeholder = placeholder;
    m_placeholderLabel->setText(placeholder);
}

// Passing false leaves the alignment as it is until the next textViewDidChange chooses one from
// the text width.
void UIExpandingTextView::setDefaultLeft(bool left)
{
    m_defaultLeft = left;
    if (left)
        setTextAlignment(Qt::AlignLeft);
}

void UIExpandingTextView::setText(const QString &text)
{
    m_internal->setText(text);
    textViewDidChange();
}

void UIExpandingTextView::clearText()
{
    m_internal->setText(QString());
    textViewDidChange();
}

// The limits are in pixels and go stale with a new font. No pass is started here; the new limits
// count from the next textViewDidChange.
void UIExpandingTextView::setFont(const QFont &font)
{
    m_internal->setTextFont(font);
    m_placeholderLabel->setFont(font);
    if (m_maximumNumberOfLines > 0)
        m_maximumHeight = measureHeight(m_maximumNumberOfLines);
    if (m_minimumNumberOfLines > 0)
        m_minimumHeight = measureHeight(m_minimumNumberOfLines);
}

void UIExpandingTextView::setTextAlignment(Qt::Alignment alignment)
{
    const bool detached = m_internal->ownerDetached();
    // Formatting alters the document, and a change notice from it must not reach the owner as if
    // the user had edited.
    m_internal->setOwnerDetached(true);
    QTextCursor cursor(m_internal->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(alignment);
    cursor.mergeBlockFormat(format);
    m_internal->setOwnerDetached(detached);
}

Qt::Alignment UIExpandingTextView::textAlignment() const
{
    // Reads the first paragraph, which is enough because setTextAlignment formats the whole
    // document.
    return m_internal->document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask;
}

bool UIExpandingTextView::becomeFirstResponder()
{
    m_internal->setFocus(Qt::OtherFocusReason);
    // Focus is read back because focusInEvent gives it up again when the owner refuses editing.
    return m_internal->hasFocus();
}

bool UIExpandingTextView::resignFirstResponder()
{
    clearFocus();
    m_internal->clearFocus();
    return !m_internal->hasFocus();
}

void UIExpandingTextView::setFrame(const QRect &frame)
{
    if (m_background)
        m_background->setGeometry(0, 0, frame.width(), frame.height());
    applyInternalFrame(frame);
    // Makes the next textViewDidChange run its sizing branch even at an unchanged height. The pass
    // calls setFrame itself, so the flag is raised again after being cleared there.
    m_forceSizeUpdate = true;
    setGeometry(frame);
}

// Applies the minimum height to an empty view. It moves just the outer widget; background and
// internal view keep their geometry, unlike with setFrame.
void UIExpandingTextView::sizeToFit()
{
    if (hasText())
        return;
    setGeometry(QRect(pos(), QSize(width(), m_minimumHeight)));
}

void UIExpandingTextView::textViewDidChange()
{
    // Steps of the pass and delegate callbacks may change the text again. A nested call returns
    // here, so text set from such a callback gets no sizing of its own.
    if (m_inPass)
        return;
    m_inPass = true;
    UIExpandingTextViewInternal *t = m_internal;

    if (hasText()) {
        m_placeholderAlpha = 0;
    } else {
        t->setContentOffset(QPoint(0, 0));
        // Must follow the offset call, which may itself replace the inset.
        t->setContentInset(QMargins(0, -1, 0, -1));
        m_placeholderAlpha = 1;
    }
    m_placeholderLabel->setVisible(m_placeholderAlpha > 0);

    int newHeight = int(t->sizeThatFits(t->QTextEdit::width()));
    // An empty view takes the minimum even if the font measures taller.
    if (newHeight < m_minimumHeight || !hasText())
        newHeight = m_minimumHeight;

    const int current = t->QTextEdit::height();
    if (current != newHeight || m_forceSizeUpdate) {
        m_forceSizeUpdate = false;
        // A view already taller than the maximum keeps the measured height.
        if (newHeight > m_maximumHeight && current <= m_maximumHeight)
            newHeight = m_maximumHeight;
        // newHeight may stay above the maximum, but the frame never gets it. With a maximum of 200
        // and an original height of 30, 260 gives 200 and 20 gives 30. The original height is
        // applied last, so it wins over a smaller maximum.
        int target = qMin(newHeight, m_maximumHeight);
        if (target < m_originalFrame.height())
            target = m_originalFrame.height();
        if (m_delegate)
            m_delegate->expandingTextViewWillChangeHeight(this, float(target));
        setFrame(QRect(pos(), QSize(width(), target)));
        // The frame has already changed at this point; the timer just delays the "did change"
        // notice. Restarting it merges quick successive changes into one notice.
        if (m_animateHeightChange) {
            m_growTimer->start();
        } else if (m_delegate) {
            m_delegate->expandingTextViewDidChangeHeight(this, float(newHeight));
        }
        // Below the maximum all text fits and scrolling is off. At the maximum it comes back on,
        // and the indicators flash once on that switch.
        if (newHeight < m_maximumHeight) {
            t->setScrollEnabled(false);
        } else if (!t->isScrollEnabled()) {
            t->setScrollEnabled(true);
            t->flashScrollIndicators();
        }
    }

    // Sent on every completed pass, also when the height stayed the same, and after the frame is
    // final.
    if (m_delegate)
        m_delegate->expandingTextViewDidChange(this);

    if (!m_defaultLeft) {
        // The text's width unwrapped against the room of one line.
        QScopedPointer<QTextDocument> probe(t->document()->clone());
        // A clone is laid out without wrapping so the visible document is not disturbed. In a
        // viewport 200 wide, text of 120 goes right and text of 200 or more goes left.
        probe->setTextWidth(-1);
        setTextAlignment(probe->size().width() >= t->viewport()->width() ? Qt::AlignLeft : Qt::AlignRight);
    }
    m_inPass = false;
}

void UIExpandingTextView::growDidStop()
{
    // Reports the height at the time the timer fires, which covers changes made while it was
    // running.
    if (m_delegate)
        m_delegate->expandingTextViewDidChangeHeight(this, float(height()));
}

bool UIExpandingTextView::shouldChangeTextInRange(const QVRTextRange &range, const QString &replacement)
{
    // Deleting in an empty view is refused without asking the delegate.
    if (!hasText() && replacement.isEmpty())
        return false;
    if (replacement == QStringLiteral("\n") && m_delegate) {
        // A line break asks the return question first; if that is unanswered, it goes on to the
        // general question below.
        if (const auto answer = m_delegate->expandingTextViewShouldReturn(this))
            return *answer;
    }
    if (m_delegate) {
        if (const auto answer = m_delegate->expandingTextViewShouldChangeTextInRange(this, range, replacement))
            return *answer;
    }
    return true;
}
