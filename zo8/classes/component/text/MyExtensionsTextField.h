#pragma once

// Text kept in the preference store under a plain key, and the standard
// padding and background of input fields.

#include <QString>

class TextField;

class MyExtensionsTextField {
public:
    // Nothing for an empty key; a null text is stored as an empty text.
    static void saveToFile(const QString &text, const QString &key);
    // The stored text; an empty text (never null) when there is none.
    static QString getStoragedText(const QString &key);
    // Stores an empty text; the entry stays.
    static void clearStoragedText(const QString &key);
    // A 5-point left padding, then the standard background.
    static void setEtPadding(TextField *field);
    static void setEtBg(TextField *field);
};
