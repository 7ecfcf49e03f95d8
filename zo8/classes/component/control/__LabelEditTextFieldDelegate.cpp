/*
 * Decides what the delete and return keys do in a field whose empty text is one space, running the
 * callbacks stored in that field. Without a field, or once it is destroyed, both methods just
 * return true.
 */
#include "__LabelEditTextFieldDelegate.h"

#include "__LabelEditTextField.h"

bool __LabelEditTextFieldDelegate::textFieldShouldChangeCharacters(const QString &replacement, bool deletes)
{
    __LabelEditTextField *field = m_textField;
    if (!field)
        return true;
    if (field->text() == QStringLiteral(" ") && replacement.isEmpty() && deletes) {
        if (field->keyboardDeleteClockCallback())
            field->keyboardDeleteClockCallback()();
        if (field->textChangeCallback())
            field->textChangeCallback()();
        return false;
    }
    return true;
}

bool __LabelEditTextFieldDelegate::textFieldShouldReturn()
{
    __LabelEditTextField *field = m_textField;
    if (!field)
        return true;
    if (field->keyboardCompleteCallback()) {
        field->keyboardCompleteCallback()();
        // Emptied only after the complete callback, which can therefore still read the typed text.
        field->setText(QStringLiteral(" "));
        if (field->textChangeCallback())
            field->textChangeCallback()();
    }
    field->resignFirstResponder();
    return true;
}
