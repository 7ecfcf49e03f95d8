#pragma once

// The owner of a QVRTextView, told about height changes. Every operation
// is optional: the defaults answer as an owner that does not care.

class QVRTextView;

class QVRTextViewDelegate {
public:
    virtual ~QVRTextViewDelegate() = default;
    // Answer false to keep the present height.
    virtual bool textViewHeightWillChange(QVRTextView *textView, double height)
    {
        (void)textView;
        (void)height;
        return true;
    }
    virtual void textViewHeightDidChange(QVRTextView *textView, double height)
    {
        (void)textView;
        (void)height;
    }
    // For owners; the view itself never asks it.
    virtual bool textViewShouldReturn(QVRTextView *textView)
    {
        (void)textView;
        return true;
    }
};
