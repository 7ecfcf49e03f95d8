/*
 * Turns a QVariant tree into UTF-8 JSON by appending to a single QByteArray that the recursion
 * hands down through lists and maps, along with the nesting level. The first value of an
 * unsupported type makes the recursion return false, and each enclosing container passes that
 * straight up, so the half-built text is dropped at the top. The yes-or-no check walks the tree
 * separately and produces no text, so a newly supported type has to be added in both places.
 */
#include "QVRJsonWriter.h"

#include "QVRFoundationNumber.h"

#include <QLocale>
#include <QStringList>
#include <QVariantHash>
#include <QVariantList>
#include <QVariantMap>
#include <cmath>

namespace {

bool isNullObject(const QVariant &v)
{
    return !v.isValid() || v.typeId() == QMetaType::Nullptr;
}

void writeString(QByteArray &out, const QString &text)
{
    out.append('"');
    const QByteArray utf8 = text.toUtf8();
    // Runs that need no escape are appended whole.
    const char *data = utf8.constData();
    // Start of the stretch not yet copied; all before it is already in `out`. For the text a"b the
    // quote at i = 1 flushes "a", writes the escape and sets run to 2; the append after the loop
    // then adds "b".
    qsizetype run = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        // Bytes of multi-byte UTF-8 characters are 0x80 or higher. Where char is signed they would
        // be negative and pass for control characters without this cast.
        const unsigned char c = static_cast<unsigned char>(data[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(data + run, i - run);
        run = i + 1;
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        default: {
            static const char hex[] = "0123456789abcdef";
            out.append("\\u00");
            out.append(hex[c >> 4]);
            out.append(hex[c & 0xF]);
        }
        }
    }
    out.append(data + run, utf8.size() - run);
    out.append('"');
}

void indent(QByteArray &out, int level)
{
    out.append(QByteArray(level * 4, ' '));
}

// Appends one value at the current position and leaves separators and indentation to the enclosing
// container. On false, `out` may already hold part of the value.
bool writeValue(QByteArray &out, const QVariant &v, bool pretty, int level)
{
    if (isNullObject(v)) {
        out.append("null");
        return true;
    }
    const int t = v.typeId();
    // Tested ahead of the numbers so that a bool comes out as a word whatever the number helper
    // makes of it.
    if (t == QMetaType::Bool) {
        out.append(v.toBool() ? "true" : "false");
        return true;
    }
    if (QVRFoundationNumber::isNumber(v)) {
        if (!QVRFoundationNumber::isIntegral(v)) {
            const double d = v.toDouble();
            // JSON has no spelling for NaN or infinity.
            if (!std::isfinite(d)) {
                out.append("null");
                return true;
            }
            // Plain digits of a double this large would read back as a
            // different integer; the exponent form reads back as the double.
            if (std::fabs(d) >= 9223372036854775808.0) {
                out.append(QString::number(d, 'e', QLocale::FloatingPointShortest).toLatin1());
                return true;
            }
        }
        out.append(QVRFoundationNumber::description(v).toLatin1());
        return true;
    }
    if (t == QMetaType::QString) {
        writeString(out, v.toString());
        return true;
    }
    if (t == QMetaType::QVariantList || t == QMetaType::QStringList) {
        // A text list is converted too, so its items take the string branch below one by one.
        const QVariantList list = v.toList();
        if (list.isEmpty()) {
            out.append("[]");
            return true;
        }
        out.append(pretty ? "[\n" : "[");
        // The bracket is already placed by the caller, so only items and the closing bracket are
        // indented: a pretty list holding 1 at level 0 has 1 after four spaces and ] in column
        // zero.
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (pretty)
                indent(out, level + 1);
            if (!writeValue(out, list.at(i), pretty, level + 1))
                return false;
            if (i + 1 < list.size())
                out.append(',');
            if (pretty)
                out.append('\n');
        }
        if (pretty)
            indent(out, level);
        out.append(']');
        return true;
    }
    if (t == QMetaType::QVariantMap || t == QMetaType::QVariantHash) {
        // A hash has no dependable order; copying it into a map gives its members the same sorted
        // order as a map's.
        const QVariantMap map = t == QMetaType::QVariantMap ? v.toMap() : [&] {
            QVariantMap m;
            const QVariantHash h = v.toHash();
            for (auto it = h.cbegin(); it != h.cend(); ++it)
                m.insert(it.key(), it.value());
            return m;
        }();
        if (map.isEmpty()) {
            out.append("{}");
            return true;
        }
        out.append(pretty ? "{\n" : "{");
        qsizetype i = 0;
        for (auto it = map.cbegin(); it != map.cend(); ++it, ++i) {
            if (pretty)
                indent(out, level + 1);
            writeString(out, it.key());
            out.append(pretty ? ": " : ":");
            if (!writeValue(out, it.value(), pretty, level + 1))
                return false;
            if (i + 1 < map.size())
                out.append(',');
            if (pretty)
                out.append('\n');
        }
        if (pretty)
            indent(out, level);
        out.append('}');
        return true;
    }
    return false;
}

}  // namespace

bool QVRJsonWriter::isJsonValue(const QVariant &value)
{
    if (isNullObject(value) || QVRFoundationNumber::isNumber(value))
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
    // Needs no walk, since its items can only be texts.
    case QMetaType::QStringList:
        return true;
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        for (const QVariant &item : list) {
            if (!isJsonValue(item))
                return false;
        }
        return true;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (!isJsonValue(it.value()))
                return false;
        }
        return true;
    }
    case QMetaType::QVariantHash: {
        const QVariantHash hash = value.toHash();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it) {
            if (!isJsonValue(it.value()))
                return false;
        }
        return true;
    }
    default:
        return false;
    }
}

QByteArray QVRJsonWriter::write(const QVariant &value, bool pretty, bool *ok)
{
    QByteArray out;
    const bool done = writeValue(out, value, pretty, 0);
    if (ok)
        *ok = done;
    // Partial text never leaves this function, and a caller that passed no `ok` can still tell
    // failure by isNull().
    return done ? out : QByteArray();
}
