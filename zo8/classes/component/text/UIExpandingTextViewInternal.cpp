/*
 * Turns Qt key, input method, focus and mouse events into the owner's callbacks, and adjusts
 * insets and offsets on the way to the base view. Typed edits pass through askChange before the
 * base view sees them, so a refusal leaves the text untouched. The detached flag silences every
 * callback, which lets the owner change the text for its own measuring. The dragging flag set by
 * the mouse handlers selects the branch in setContentOffset.
 */
#include "UIExpandingTextViewInternal.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextCursor>

UIExpandingTextViewInternal::UIExpandingTextViewInternal(QWidget *parent) : QVRTextView(parent)
{
    setDidChangeHandler([this] {
        if (!m_detached && m_owner.didChange)
            m_owner.didChange();
    });
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        if (!m_detached && m_owner.didChangeSelection)
            m_owner.didChangeSelection();
    });
}

void UIExpandingTextViewInternal::setOwner(Owner owner)
{
    m_owner = std::move(owner);
}

void UIExpandingTextViewInternal::setContentInset(const QMargins &inset)
{
    QMargins applied = inset;
    // The top passed in is ignored. A bottom of 13 becomes 4, while 12 or -1 is kept.
    applied.setTop(-4);
    if (applied.bottom() > 12)
        applied.setBottom(4);
    m_contentInset = applied;
    setTextContainerInset(QMargins(qMax(0, applied.left()), qMax(0, applied.top()), qMax(0, applied.right()),
                                   qMax(0, applied.bottom())));
}

void UIExpandingTextViewInternal::setContentOffset(const QPoint &offset)
{
    if (m_dragging) {
        setContentInset(QMargins(0, -4, 0, 0));
    } else {
        // The largest offset that still shows text at the bottom edge. With a document of 300, a
        // view of 200 and a bottom inset of 4 it is 104, so an offset of 50 sets the bottom inset
        // to 4.
        const float limit = float(document()->size().height() - QTextEdit::height() + m_contentInset.bottom());
        if (offset.y() < limit && isScrollEnabled())
            setContentInset(QMargins(m_contentInset.left(), -4, m_contentInset.right(), 4));
    }
    // With scrolling off the requested offset is dropped for a fixed one.
    QVRTextView::setContentOffset(isScrollEnabled() ? offset : QPoint(0, 4));
}

void UIExpandingTextViewInternal::notifyDidChange()
{
    if (!m_detached && m_owner.didChange)
        m_owner.didChange();
}

void UIExpandingTextViewInternal::flashScrollIndicators()
{
    ++m_flashCount;
    verticalScrollBar()->show();
}

bool UIExpandingTextViewInternal::askChange(const QString &replacement)
{
    if (m_detached || !m_owner.shouldChangeText)
        return true;
    const QTextCursor cursor = textCursor();
    int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    // Backspace without a selection removes the character before the cursor, so the range is
    // widened to it: a cursor at 5 gives 4 to 5. At the start of the text the range stays empty.
    if (replacement.isEmpty() && start == end)
        start = qMax(0, start - 1);
    // Both ends are converted before the length is taken, because an emoji can have a different
    // length in the text than in the document.
    const int from = documentToTextPosition(start);
    const int to = documentToTextPosition(end);
    return m_owner.shouldChangeText(QVRTextRange{from, to - from}, replacement);
}

void UIExpandingTextViewInternal::keyPressEvent(QKeyEvent *event)
{
    QString replacement;
    bool edits = false;
    // Both keys yield "\n", the exact string for which the owner asks its return question.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        replacement = QStringLiteral("\n");
        edits = true;
    } else if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        edits = true;
    } else if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
        replacement = event->text();
        edits = true;
    }
    if (edits && !askChange(replacement)) {
        // A refused key is accepted so that it does not travel on to the parent widget.
        event->accept();
        return;
    }
    QVRTextView::keyPressEvent(event);
}

void UIExpandingTextViewInternal::inputMethodEvent(QInputMethodEvent *event)
{
    // Text still being composed passes unasked; the question comes when it is committed.
    if (!event->commitString().isEmpty() && !askChange(event->commitString())) {
        event->accept();
        return;
    }
    QVRTextView::inputMethodEvent(event);
}

void UIExpandingTextViewInternal::focusInEvent(QFocusEvent *event)
{
    if (!m_detached && m_owner.shouldBeginEditing && !m_owner.shouldBeginEditing()) {
        // The base handler is skipped, so editing does not start and didBeginEditing is not sent.
        clearFocus();
        return;
    }
    QVRTextView::focusInEvent(event);
    if (!m_detached && m_owner.didBeginEditing)
        m_owner.didBeginEditing();
}

void UIExpandingTextViewInternal::focusOutEvent(QFocusEvent *event)
{
    // Leaving cannot be refused on a desktop; the owner is told either way.
    if (!m_detached && m_owner.shouldEndEditing)
        m_owner.shouldEndEditing();
    QVRTextView::focusOutEvent(event);
    if (!m_detached && m_owner.didEndEditing)
        m_owner.didEndEditing();
}

void UIExpandingTextViewInternal::mousePressEvent(QMouseEvent *event)
{
    m_dragging = true;
    QVRTextView::mousePressEvent(event);
}

void UIExpandingTextViewInternal::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    QVRTextView::mouseReleaseEvent(event);
}
