#pragma once

// Empty and non-empty tests for any value, and small MIME type tests.

#include <QString>
#include <QVariant>

class NSStrUtil {
public:
    // True for any number; for a text, true when the text trimmed of white
    // space and line ends is neither empty, "null" nor "(null)"; false for
    // an invalid QVariant, the null object and every other kind of value.
    static bool notEmptyOrNull(const QVariant &value);
    static bool notEmptyOrNull(const QString &text);
    static bool isEmptyOrNull(const QVariant &value) { return !notEmptyOrNull(value); }
    static bool isEmptyOrNull(const QString &text) { return !notEmptyOrNull(text); }

    // The text without white space and line ends at both ends; null for
    // anything that is not text.
    static QString trimString(const QVariant &value);
    // "<node>value</node>" with the value's printed form.
    static QString makeNode(const QVariant &value);
    // Whether a response of this MIME type can be downloaded as a file.
    static bool couldDownloadFile(const QVariant &mimeType);
    // Whether a response of this MIME type can be shown as a page.
    static bool couldShow(const QVariant &mimeType);
};
