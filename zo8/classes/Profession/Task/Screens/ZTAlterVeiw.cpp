/*
 * Builds the reply dialog on top of TaskInputOverlay and hands the chosen text to m_block. The two
 * ready buttons and the send button all end in answer, which closes the dialog and then calls the
 * block. The send button follows the text field through textFieldDidChange, and sendBtnAction
 * checks the length before it answers.
 */
#include "ZTAlterVeiw.h"

#include "Core/Network/NetErrorHandle.h"

#include "utils/ChosenFontScale.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"
#include "ui/UIStyle.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

Button *replyButton(const QString &title, QWidget *parent)
{
    auto *button = new Button(title, parent);
    button->setTitleColor(QColor(0x5E, 0x7F, 0xAC));
    button->setTitleFont(ChosenFontScale::font(15));
    button->setBackgroundColor(Qt::white);
    button->setBackgroundColor(UIStyle::cellHighlightColor(), Button::Highlighted);
    button->setBorder(QColor(0xCA, 0xD0, 0xD5), 0.5);
    button->setCornerRadius(3);
    button->setFixedHeight(40);
    return button;
}

// 200 high at the standard size, higher by what the caption's line grows.
int boxHeight()
{
    return ChosenFontScale::grown(200, UIStyle::font(16, true));
}

}  // namespace

ZTAlterVeiw::ZTAlterVeiw(QWidget *parent) : TaskInputOverlay(QSize(280, boxHeight()), parent)
{
    QWidget *alterView = box();
    alterView->setObjectName(QStringLiteral("alterView"));
    // The box has just been given a new object name, so the base's #taskInputBox rule would no
    // longer match; this sheet restores the white ground and the round corners.
    alterView->setStyleSheet(QStringLiteral("#alterView { background: white; border-radius: 3px; }"));
    auto *column = new QVBoxLayout(alterView);
    column->setContentsMargins(15, 15, 15, 15);
    column->setSpacing(10);
    auto *caption = new Label(QStringLiteral("接收任务"), alterView);
    caption->setTextFont(ChosenFontScale::font(16, true));
    caption->setTextAlignment(Qt::AlignCenter);
    column->addWidget(caption);
    m_btn1 = replyButton(QStringLiteral("好的，收到"), alterView);
    m_btn1->setObjectName(QStringLiteral("btn_1"));
    m_btn2 = replyButton(QStringLiteral("马上处理"), alterView);
    m_btn2->setObjectName(QStringLiteral("btn_2"));
    column->addWidget(m_btn1);
    column->addWidget(m_btn2);
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    m_field = new TextField(alterView);
    m_field->setObjectName(QStringLiteral("customTextfield"));
    m_field->setPlaceholder(QStringLiteral("自定义回复"));
    m_field->setFixedHeight(36);
    line->addWidget(m_field, 1);
    m_sendBtn = new Button(QStringLiteral("发送"), alterView);
    m_sendBtn->setObjectName(QStringLiteral("sendBtn"));
    m_sendBtn->setTitleColor(Qt::white);
    m_sendBtn->setBackgroundColor(QColor(0x5E, 0x7F, 0xAC));
    m_sendBtn->setCornerRadius(3);
    // 56 is the least width; a title that needs more room widens the button.
    m_sendBtn->setFixedSize(qMax(56, m_sendBtn->sizeHint().width()), 36);
    // Shows once there is something to send.
    m_sendBtn->hide();
    line->addWidget(m_sendBtn);
    column->addLayout(line);

    m_btn1->setAction([this] { btn1_Action(); });
    m_btn2->setAction([this] { btn2_Action(); });
    m_sendBtn->setAction([this] { sendBtnAction(); });
    connect(m_field, &QLineEdit::textChanged, this, [this] { textFieldDidChange(); });
}

void ZTAlterVeiw::textFieldDidChange()
{
    // Spaces count as text here, so a field holding only blanks shows the button too.
    m_sendBtn->setVisible(!m_field->text().isEmpty());
}

void ZTAlterVeiw::btn1_Action()
{
    // The button's caption is itself the reply, so changing the caption also changes what the
    // owner receives.
    answer(m_btn1->titleForState(Button::Normal));
}

void ZTAlterVeiw::btn2_Action()
{
    answer(m_btn2->titleForState(Button::Normal));
}

void ZTAlterVeiw::sendBtnAction()
{
    const QString text = m_field->text();
    // size() counts UTF-16 units, so most emoji count as two or more. A text of exactly 256 units
    // passes and one of 257 is refused.
    if (text.size() > kTextLimit) {
        // The text stays for correction.
        NetErrorHandle::showToastOnKeyWindow(QStringLiteral("自定义文字长度不可超过256个字符~"));
        return;
    }
    answer(text);
}

void ZTAlterVeiw::answer(const QString &text)
{
    // The dialog lives on for the 0.2 s fade, and this keeps a second action in that time from
    // answering again.
    if (dismissing())
        return;
    // Closing comes first, so m_dismissing is already set if the block leads back here. dissmiss
    // only starts the fade and the deletion follows later, so m_block can still be called.
    dissmiss();
    if (m_block)
        m_block(text);
}
