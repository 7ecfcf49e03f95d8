#pragma once

// Text of a text view kept in the preference store under a plain key; the
// same store and rules as MyExtensionsTextField.

#include <QString>

class MyExtensionsTextView {
public:
    static void saveToFile(const QString &text, const QString &key);
    static QString getStoragedText(const QString &key);
    static void clearStoragedText(const QString &key);
};
