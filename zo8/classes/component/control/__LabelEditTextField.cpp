/*
 * Sets up an input whose empty state is one space, lays a hint label over it and routes its
 * editing keys to a delegate object. Backspace and delete are offered to the delegate first and
 * dropped when it refuses them; other keys go straight to TextField. The return key reaches the
 * delegate through the return handler.
 */
#include "__LabelEditTextField.h"

#include "__LabelEditTextFieldDelegate.h"

#include "utils/ChosenFontScale.h"

#include "ui/Label.h"

#include <QKeyEvent>

__LabelEditTextField::__LabelEditTextField(QWidget *parent)
    : TextField(parent)
    , m_textDelegate(std::make_unique<__LabelEditTextFieldDelegate>())
    , m_placeholderLabel(new Label(this))
{
    setText(QStringLiteral(" "));
    QFont font;
    font.setPixelSize(ChosenFontScale::rounded(13));
    m_placeholderLabel->setTextFont(font);
    m_placeholderLabel->setGeometry(15, 0, ChosenFontScale::rounded(68), 30);
    m_placeholderLabel->setTextColor(Qt::lightGray);
    m_placeholderLabel->setText(QStringLiteral("输入标签"));
    // Presses on the hint go through to the field beneath, so the label does not block it.
    m_placeholderLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_placeholderLabel->raise();
    auto *pad = new QWidget();
    pad->setFixedSize(10, 30);
    setLeftView(pad, ViewMode::Always);
    m_textDelegate->setTextField(this);
    setReturnHandler([this] { m_textDelegate->textFieldShouldReturn(); });
}

__LabelEditTextField::~__LabelEditTextField() = default;

void __LabelEditTextField::keyPressEvent(QKeyEvent *event)
{
    const bool deletes = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (deletes && !m_textDelegate->textFieldShouldChangeCharacters(QString(), true)) {
        event->accept();
        return;
    }
    TextField::keyPressEvent(event);
}
