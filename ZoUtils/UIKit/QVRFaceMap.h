#pragma once

// The emoji face map "faceMap_ch" of the kit's bundle: image name (key) to
// the code as typed, square brackets included. Keys keep the file's order,
// which decides the first key of a code that appears twice.

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

class QVRFaceMap {
public:
    QVRFaceMap() = default;
    // Reads a property list of one dictionary of texts; empty when the file
    // is missing or malformed.
    static QVRFaceMap fromPlist(const QString &path);
    // The kit's map, read once per process (main thread).
    static const QVRFaceMap &builtIn();

    bool isEmpty() const { return m_keys.isEmpty(); }
    int count() const { return m_keys.size(); }
    QStringList keys() const { return m_keys; }
    QString valueForKey(const QString &key) const { return m_values.value(key); }
    bool containsValue(const QString &code) const { return m_byValue.contains(code); }
    // The first key whose value is exactly the code; null when none.
    QString keyForValue(const QString &code) const { return m_byValue.value(code); }
    void insert(const QString &key, const QString &value);

    // The emoji code pattern: "[", one or more characters that are neither
    // brackets nor white space, "]".
    static QRegularExpression regularForExpression();

private:
    QStringList m_keys;
    QHash<QString, QString> m_values;
    QHash<QString, QString> m_byValue;
};
