#pragma once

// The editing view inside UIExpandingTextView: the emoji-aware text view
// with the composer's inset and offset rules, and its editing events handed
// to its owner.
//
// Insets: the rule's result is kept as contentInset(); the viewport takes
// its non-negative part (a viewport cannot start above its frame).

#include "UIKit/QVRTextView.h"

#include <QMargins>
#include <functional>

class UIExpandingTextViewInternal : public QVRTextView {
    Q_OBJECT
public:
    // The owner's side of the platform text-view delegate.
    struct Owner {
        std::function<bool()> shouldBeginEditing;
        std::function<bool()> shouldEndEditing;
        std::function<void()> didBeginEditing;
        std::function<void()> didEndEditing;
        std::function<bool(const QVRTextRange &range, const QString &replacement)> shouldChangeText;
        std::function<void()> didChange;
        std::function<void()> didChangeSelection;
    };

    explicit UIExpandingTextViewInternal(QWidget *parent = nullptr);

    void setOwner(Owner owner);
    // Detaches the owner while the view is measured, and back.
    void setOwnerDetached(bool detached) { m_detached = detached; }
    bool ownerDetached() const { return m_detached; }

    // The inset rule: top -4, a bottom above 12 becomes 4.
    void setContentInset(const QMargins &inset);
    QMargins contentInset() const { return m_contentInset; }
    // The offset rule, then the base view's own offset handling.
    void setContentOffset(const QPoint &offset);

    // The text-view delegate's textViewDidChange:, for inputs that change the
    // text from code (a loaded draft).
    void notifyDidChange();

    // True while the user drags the text or it still moves.
    bool isDragging() const { return m_dragging; }
    int flashCount() const { return m_flashCount; }
    void flashScrollIndicators();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool askChange(const QString &replacement);

    Owner m_owner;
    bool m_detached = false;
    QMargins m_contentInset;
    bool m_dragging = false;
    int m_flashCount = 0;
};
