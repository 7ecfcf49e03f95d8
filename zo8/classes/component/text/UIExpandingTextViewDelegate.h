#pragma once

// The owner of a UIExpandingTextView. Every operation is optional: a
// question answered with nullopt counts as not answered (the view then uses
// its default), and the notifications do nothing unless overridden.

#include <QString>
#include <optional>

class UIExpandingTextView;
struct QVRTextRange;

class UIExpandingTextViewDelegate {
public:
    virtual ~UIExpandingTextViewDelegate() = default;
    // Not answered: YES.
    virtual std::optional<bool> expandingTextViewShouldBeginEditing(UIExpandingTextView *view)
    {
        (void)view;
        return std::nullopt;
    }
    virtual std::optional<bool> expandingTextViewShouldEndEditing(UIExpandingTextView *view)
    {
        (void)view;
        return std::nullopt;
    }
    virtual void expandingTextViewDidBeginEditing(UIExpandingTextView *view) { (void)view; }
    virtual void expandingTextViewDidEndEditing(UIExpandingTextView *view) { (void)view; }
    virtual std::optional<bool> expandingTextViewShouldChangeTextInRange(UIExpandingTextView *view,
                                                                         const QVRTextRange &range,
                                                                         const QString &replacement)
    {
        (void)view;
        (void)range;
        (void)replacement;
        return std::nullopt;
    }
    virtual void expandingTextViewDidChange(UIExpandingTextView *view) { (void)view; }
    virtual void expandingTextViewWillChangeHeight(UIExpandingTextView *view, float height)
    {
        (void)view;
        (void)height;
    }
    virtual void expandingTextViewDidChangeHeight(UIExpandingTextView *view, float height)
    {
        (void)view;
        (void)height;
    }
    virtual void expandingTextViewDidChangeSelection(UIExpandingTextView *view) { (void)view; }
    // Asked when the replacement is a single line break.
    virtual std::optional<bool> expandingTextViewShouldReturn(UIExpandingTextView *view)
    {
        (void)view;
        return std::nullopt;
    }
};
