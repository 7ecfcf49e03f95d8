#pragma once

// The one-line input in which a member types a friend label. Its empty state
// is the text " " (one space), so that the delete key on a field with
// nothing typed is still seen: it calls the delete callback, which the
// label editor uses to mark and remove its last label.

#include "ui/TextField.h"

#include <functional>
#include <memory>

class Label;
class __LabelEditTextFieldDelegate;

class __LabelEditTextField : public TextField {
    Q_OBJECT
public:
    using Callback = std::function<void()>;

    explicit __LabelEditTextField(QWidget *parent = nullptr);
    ~__LabelEditTextField() override;

    __LabelEditTextFieldDelegate *textDelegate() const { return m_textDelegate.get(); }
    // The grey hint "输入标签"; the owner shows or hides it.
    Label *placeholderLabel() const { return m_placeholderLabel; }
    Callback keyboardDeleteClockCallback() const { return m_deleteCallback; }
    void setKeyboardDeleteClockCallback(Callback callback) { m_deleteCallback = std::move(callback); }
    Callback keyboardCompleteCallback() const { return m_completeCallback; }
    void setKeyboardCompleteCallback(Callback callback) { m_completeCallback = std::move(callback); }
    Callback textChangeCallback() const { return m_changeCallback; }
    void setTextChangeCallback(Callback callback) { m_changeCallback = std::move(callback); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::unique_ptr<__LabelEditTextFieldDelegate> m_textDelegate;
    Label *m_placeholderLabel;
    Callback m_deleteCallback;
    Callback m_completeCallback;
    Callback m_changeCallback;
};
