/*
 * Recognizes a card by the QR code in its photo, not by its printed text. recognize() runs read()
 * on the global queue and delivers the answer on the main queue. read() decodes the code with
 * qrText(), has resultFromCardText() pick the vCard or MECARD parser, and turns the fields into
 * compact JSON. Both parsers collect their fields through add(), and an empty object stands for
 * "no result" all the way to the null text given to the callback.
 */
#include "LocalCardRecognitionClient.h"

#include "foundation/Dispatch.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringList>

#include <ZXing/ReadBarcode.h>

namespace {

QString qrText(const QByteArray &jpeg)
{
    QImage picture;
    if (!picture.loadFromData(jpeg))
        return QString();
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    // The view borrows the pixels, so `grey` must outlive the read. The row length is passed
    // because QImage pads rows to 4 bytes: a width of 101 takes 104.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    return result.isValid() ? QString::fromStdWString(result.text()) : QString();
}

// Appends to the key's array, so repeated fields keep their order. value() answers a copy, hence
// the insert at the end. Blank text creates no key, which the tests for a missing name and for an
// empty result rely on.
void add(QJsonObject &out, const QString &key, const QString &value)
{
    const QString text = value.trimmed();
    if (text.isEmpty())
        return;
    QJsonArray list = out.value(key).toArray();
    list.append(text);
    out.insert(key, list);
}

// vCard values escape ",", ";" and "\"; structured ones separate by ";".
QString vcardValue(const QString &raw, bool structured)
{
    // Example: the structured value "Acme\, Inc.;Sales" gives the parts "Acme, Inc." and "Sales",
    // joined as "Acme, Inc. Sales".
    QStringList parts;
    QString part;
    for (int i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        // The escaped character is consumed here, so an escaped ";" never separates. An escaped
        // line break becomes a space, and a lone backslash at the very end is kept.
        if (c == QLatin1Char('\\') && i + 1 < raw.size()) {
            const QChar next = raw.at(++i);
            part += (next == QLatin1Char('n') || next == QLatin1Char('N')) ? QChar(QLatin1Char(' ')) : next;
        } else if (c == QLatin1Char(';') && structured) {
            parts.append(part.trimmed());
            part.clear();
        } else {
            part += c;
        }
    }
    parts.append(part.trimmed());
    // Addresses often leave components empty; dropping them avoids runs of spaces in the joined
    // text.
    parts.removeAll(QString());
    return parts.join(QLatin1Char(' '));
}

QJsonObject fromVCard(const QString &text)
{
    QJsonObject out;
    // Folded lines continue with a space or tab.
    QString unfolded = text;
    // This must come before the split into lines, or the rest of a folded value would be taken for
    // a line of its own.
    unfolded.replace(QRegularExpression(QStringLiteral("\r?\n[ \t]")), QString());
    for (const QString &line : unfolded.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue;
        // Upper-casing covers only the part before the colon, so names and parameters match in any
        // case while the value keeps its own.
        const QStringList head = line.left(colon).toUpper().split(QLatin1Char(';'));
        QString name = head.first();
        // Drops a group prefix: "ITEM1.TEL" becomes "TEL".
        if (const int dot = name.indexOf(QLatin1Char('.')); dot >= 0)
            name = name.mid(dot + 1);
        const QString params = head.mid(1).join(QLatin1Char(';'));
        const QString value = line.mid(colon + 1);
        if (name == QLatin1String("FN"))
            add(out, QStringLiteral("name"), vcardValue(value, false));
        else if (name == QLatin1String("TITLE"))
            add(out, QStringLiteral("title"), vcardValue(value, false));
        else if (name == QLatin1String("ORG"))
            add(out, QStringLiteral("comp"), vcardValue(value, true));
        else if (name == QLatin1String("ADR"))
            add(out, QStringLiteral("addr"), vcardValue(value, true));
        else if (name == QLatin1String("EMAIL"))
            add(out, QStringLiteral("email"), vcardValue(value, false));
        else if (name == QLatin1String("URL"))
            add(out, QStringLiteral("web"), vcardValue(value, false));
        else if (name == QLatin1String("X-QQ") || name == QLatin1String("IMPP"))
            add(out, QStringLiteral("im"), vcardValue(value, false).remove(QRegularExpression(QStringLiteral("^[a-z]+:"))));
        else if (name == QLatin1String("TEL")) {
            const QString number = vcardValue(value, false).remove(QRegularExpression(QStringLiteral("^tel:")));
            // Fax is tested first, so a number marked both FAX and CELL is listed as a fax; one
            // with neither goes under "tel".
            if (params.contains(QLatin1String("FAX")))
                add(out, QStringLiteral("fax"), number);
            else if (params.contains(QLatin1String("CELL")))
                add(out, QStringLiteral("mobile"), number);
            else
                add(out, QStringLiteral("tel"), number);
        }
    }
    // The structured N line serves only when no FN line gave a name: "N:Li;Ming;;;" becomes
    // "LiMing". value() gives an empty text for a component that is not there.
    if (!out.contains(QStringLiteral("name"))) {
        for (const QString &line : unfolded.split(QRegularExpression(QStringLiteral("\r?\n")))) {
            if (line.startsWith(QLatin1String("N:"), Qt::CaseInsensitive) || line.startsWith(QLatin1String("N;"), Qt::CaseInsensitive)) {
                // Family name first, as names are written here.
                const QStringList parts = line.mid(line.indexOf(QLatin1Char(':')) + 1).split(QLatin1Char(';'));
                add(out, QStringLiteral("name"), parts.value(0).trimmed() + parts.value(1).trimmed());
                break;
            }
        }
    }
    return out;
}

QJsonObject fromMeCard(const QString &text)
{
    QJsonObject out;
    const QString body = text.mid(7);  // after "MECARD:"
    QString field;
    QString current;
    // Files one "NAME:value" entry. Only the first colon splits, so a web address keeps its own;
    // an entry with no colon or no name is dropped.
    const auto flush = [&out](const QString &entry) {
        const int colon = entry.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            return;
        const QString name = entry.left(colon).toUpper();
        const QString value = entry.mid(colon + 1);
        if (name == QLatin1String("N"))
            add(out, QStringLiteral("name"), QString(value).remove(QLatin1Char(',')));
        else if (name == QLatin1String("TEL"))
            add(out, QStringLiteral("mobile"), value);
        else if (name == QLatin1String("EMAIL"))
            add(out, QStringLiteral("email"), value);
        else if (name == QLatin1String("ADR"))
            add(out, QStringLiteral("addr"), QString(value).replace(QLatin1Char(','), QLatin1Char(' ')).simplified());
        else if (name == QLatin1String("URL"))
            add(out, QStringLiteral("web"), value);
        else if (name == QLatin1String("ORG"))
            add(out, QStringLiteral("comp"), value);
        else if (name == QLatin1String("TITLE"))
            add(out, QStringLiteral("title"), value);
    };
    for (int i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        // Unescaping while scanning keeps an escaped ";" inside its field instead of ending it.
        if (c == QLatin1Char('\\') && i + 1 < body.size()) {
            current += body.at(++i);
        } else if (c == QLatin1Char(';')) {
            flush(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // The last field may lack its closing ";". After a regular ";;" ending the rest is empty and
    // is dropped.
    flush(current);
    return out;
}

}  // namespace

QJsonObject LocalCardRecognitionClient::resultFromCardText(const QString &text)
{
    const QString trimmed = text.trimmed();
    QJsonObject out;
    if (trimmed.startsWith(QLatin1String("BEGIN:VCARD"), Qt::CaseInsensitive))
        out = fromVCard(trimmed);
    else if (trimmed.startsWith(QLatin1String("MECARD:"), Qt::CaseInsensitive))
        out = fromMeCard(trimmed);
    // Unknown formats and cards without a usable field end here, before "code" would make the
    // object non-empty and pass for a card.
    if (out.isEmpty())
        return out;
    out.insert(QStringLiteral("code"), QStringLiteral("0"));
    return out;
}

QString LocalCardRecognitionClient::read(const QByteArray &jpeg)
{
    const QJsonObject result = resultFromCardText(qrText(jpeg));
    if (result.isEmpty())
        return QString();
    return QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Compact));
}

void LocalCardRecognitionClient::recognize(const QByteArray &jpeg, const QString &, const QString &,
                                           ResultCallback callback)
{
    // The lambdas hold copies of the photo and the callback and do not capture the client, so the
    // work does not depend on its lifetime.
    DispatchQueue::globalQueue()->async([jpeg, callback] {
        const QString result = read(jpeg);
        DispatchQueue::mainQueue()->async([callback, result] {
            if (callback)
                callback(result);
        });
    });
}
