#pragma once

// The text events of the friend-label input: the delete key on the empty
// field (text " ") and the return key.

#include <QPointer>
#include <QString>

class __LabelEditTextField;

class __LabelEditTextFieldDelegate {
public:
    __LabelEditTextField *textField() const { return m_textField; }
    void setTextField(__LabelEditTextField *field) { m_textField = field; }

    // Whether the field may replace its text by the proposed change. The
    // delete key on the empty field calls the delete and change callbacks
    // and is refused, so the space stays.
    bool textFieldShouldChangeCharacters(const QString &replacement, bool deletes);
    // Runs the complete callback (then empties the field and calls the
    // change callback); the field gives up the keyboard in every case.
    bool textFieldShouldReturn();

private:
    QPointer<__LabelEditTextField> m_textField;
};
