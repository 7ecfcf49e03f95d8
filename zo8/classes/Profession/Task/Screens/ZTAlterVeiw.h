#pragma once

// The reply asked for when a task is received: two ready answers or a text
// of the member's own (at most 256 characters). The chosen text goes to
// the owner's block; a tap beside the controls closes it with nothing.

#include "TaskInputOverlay.h"

#include <functional>

class Button;
class TextField;

class ZTAlterVeiw : public TaskInputOverlay {
    Q_OBJECT
public:
    static constexpr int kTextLimit = 256;

    explicit ZTAlterVeiw(QWidget *parent = nullptr);

    void setCustomTextFieldBlock(std::function<void(const QString &)> block) { m_block = std::move(block); }

    void btn1_Action();
    void btn2_Action();
    void sendBtnAction();
    void textFieldDidChange();

    Button *btn1() const { return m_btn1; }
    Button *btn2() const { return m_btn2; }
    Button *sendBtn() const { return m_sendBtn; }
    TextField *customTextfield() const { return m_field; }

protected:
    void boxTapped() override { dissmiss(); }

private:
    void answer(const QString &text);

    Button *m_btn1 = nullptr;
    Button *m_btn2 = nullptr;
    Button *m_sendBtn = nullptr;
    TextField *m_field = nullptr;
    std::function<void(const QString &)> m_block;
};
