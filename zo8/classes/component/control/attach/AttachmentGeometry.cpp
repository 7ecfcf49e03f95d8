/*
 * Computes sizes and positions for a grid of attachments from plain entries, without any widget.
 * File records or JSON are first reduced to Entry values; count() then splits these into items,
 * which get thumbnail cells, and the rest, which are grouped. The height, width and cell functions
 * choose their case from these counts and take their lengths from Scale. Strip applies similar
 * rules to a single row of thumbnails whose side the caller gives.
 */
#include "AttachmentGeometry.h"

#include "Core/Model/File/PelmoFileModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace AttachmentGeometry {

namespace {

// Neither value goes through Scale, so gaps and the rows of non-item files stay the same on every
// screen width.
constexpr double kSpace = 5;
constexpr double kRow = 50;

// Non-item records are counted twice, because width and height split them differently. Type "2"
// adds to voices and heightVoices, type "4" to attachments and heightAttachments, but a type "5"
// that is no image adds to voices and heightAttachments.
struct Counts {
    int items = 0;
    int attachments = 0;  // width and sections: type 4
    int voices = 0;       // width and sections: any other non-item
    int heightVoices = 0; // height: type 2
    int heightAttachments = 0;
    int records = 0;
};

Counts count(const QList<Entry> &files)
{
    Counts c;
    for (const Entry &e : files) {
        if (!e.record)
            continue;
        ++c.records;
        if (e.isItem()) {
            ++c.items;
            continue;
        }
        if (e.type == QLatin1String("4"))
            ++c.attachments;
        else
            ++c.voices;
        if (e.type == QLatin1String("2"))
            ++c.heightVoices;
        else
            ++c.heightAttachments;
    }
    return c;
}

// Accepts text and numbers alike: "4" and 4 both give "4", and 2.5 gives "2.5". Other JSON kinds
// give an empty string.
QString textOf(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        return d == std::floor(d) ? QString::number(qint64(d)) : QString::number(d);
    }
    return QString();
}

Entry entryOf(const QJsonObject &o)
{
    Entry e;
    e.type = textOf(o.value(QLatin1String("type")));
    // Types 1 and 4 decide alone; only the others need the address and MIME type.
    if (e.type == QLatin1String("1"))
        e.image = true;
    else if (e.type != QLatin1String("4"))
        e.image = PelmoFileModel::isImage(e.type, textOf(o.value(QLatin1String("url"))),
                                          textOf(o.value(QLatin1String("mime"))));
    const QJsonValue r = o.value(QLatin1String("picRadio"));
    // The ratio may come as text or number. A missing or unreadable one becomes 0, which the size
    // functions take as "ratio unknown".
    e.picRadio = r.isString() ? r.toString().toDouble() : r.toDouble();
    return e;
}

}  // namespace

// Each side is truncated once here and sums are built from the whole numbers. A width of 375 gives
// 82, 140 and 234.
Scale::Scale(int screenWidth) : m_k(double(screenWidth) / 320.0)
{
    s70 = s(70);
    s120 = s(120);
    s200 = s(200);
}

int Scale::s(double x) const
{
    return int(std::trunc(x * m_k));
}

Entry Entry::of(const PelmoFileModel &file)
{
    Entry e;
    e.type = file.type;
    e.image = file.isImage();
    e.picRadio = file.picRadio();
    return e;
}

QList<Entry> entries(const QList<std::shared_ptr<PelmoFileModel>> &files)
{
    QList<Entry> out;
    out.reserve(files.size());
    for (const auto &f : files) {
        if (f) {
            out.append(Entry::of(*f));
        } else {
            // A null record keeps its place, so positions in the result match those in the input.
            Entry e;
            e.record = false;
            out.append(e);
        }
    }
    return out;
}

// The output is cleared first, so it is empty whenever false is returned. Elements of the wrong
// kind and null records are dropped rather than kept as non-records, so the result can be shorter
// than the input.
bool readEntries(const QVariant &value, QList<Entry> *out)
{
    out->clear();
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes =
            value.typeId() == QMetaType::QString ? value.toString().toUtf8() : value.toByteArray();
        const QJsonDocument doc = QJsonDocument::fromJson(bytes);
        if (!doc.isArray())
            return false;
        const QJsonArray array = doc.array();
        out->reserve(array.size());
        for (const QJsonValue &v : array) {
            if (v.isObject())
                out->append(entryOf(v.toObject()));
        }
        return true;
    }
    if (value.typeId() != QMetaType::QVariantList)
        return false;
    for (const QVariant &item : value.toList()) {
        if (item.typeId() == QMetaType::QVariantMap) {
            out->append(entryOf(QJsonObject::fromVariantMap(item.toMap())));
        } else if (auto file = item.value<std::shared_ptr<PelmoFileModel>>()) {
            out->append(Entry::of(*file));
        }
    }
    return true;
}

// Fits an image of ratio width / height into the s200 by s120 box. At width 320 a ratio of 1 gives
// 120 x 120 and a ratio of 2 gives 200 x 100; a non-image or ratio 0 gets the whole box.
QSizeF singleImageSize(const Entry &file, const Scale &scale)
{
    const double w = scale.s200;
    const double h = scale.s120;
    if (!file.image || file.picRadio == 0)
        return QSizeF(w, h);
    const double box = w / h;
    const double r = file.picRadio;
    if (r <= box)
        return QSizeF(h * r, h);
    return QSizeF(w, w / r);
}

// For an image this equals the height from singleImageSize(); anything else gets s70.
double singleImageHeight(const Entry *file, const Scale &scale)
{
    if (!file || !file->record || !file->image)
        return scale.s70;
    const double r = file->picRadio;
    if (r == 0 || r <= double(scale.s200) / double(scale.s120))
        return scale.s120;
    return scale.s200 / r;
}

double heightForFiles(const QList<Entry> &files, const Scale &scale)
{
    // A lone image gets s120 whatever its ratio; the ratio counts only in the one-item case
    // further down.
    if (files.size() == 1 && files.first().record) {
        const Entry &e = files.first();
        if (e.image)
            return scale.s120;
        if (e.type == QLatin1String("3"))
            return scale.s70;
        return kRow;
    }
    const Counts c = count(files);
    const int a = c.heightAttachments;
    const int v = c.heightVoices;
    if (c.items == 0) {
        if (a == 0 && v == 0)
            return 0;
        // One row per group, however many files the group holds.
        return (a > 0 && v > 0) ? 2 * kRow : kRow;
    }
    if (c.items == 1) {
        if (a > 0)
            return scale.s120 + kRow + (v > 0 ? kRow : 0);
        if (v > 0)
            return scale.s120 + kRow;
        // Reached only when the item's neighbours are non-records: a lone record has returned
        // above, and another record would have counted in a or v.
        for (const Entry &e : files) {
            if (e.isItem())
                return singleImageHeight(&e, scale);
        }
    }
    // Rounds up to rows of three. At width 320, four items and one type "2" file need 2 * 70 + 5 +
    // 50 = 195.
    const int rows = (c.items + 2) / 3;
    return rows * scale.s70 + (rows - 1) * kSpace + (a > 0 ? kRow : 0) + (v > 0 ? kRow : 0);
}

double heightForFileStr(const QVariant &value, const Scale &scale)
{
    if (!value.isValid() || value.isNull())
        return 0;
    QList<Entry> list;
    if (!readEntries(value, &list))
        return 0;
    return heightForFiles(list, scale);
}

double widthForFiles(const QList<Entry> &files, bool singleLine, const Scale &scale, bool *horizontal)
{
    if (horizontal)
        *horizontal = files.size() == 1 || singleLine;
    if (files.size() == 1) {
        const Entry &e = files.first();
        if (e.record && e.image)
            return scale.s200;
        if (e.record && e.type == QLatin1String("3"))
            return scale.s70;
        if (e.record && e.type == QLatin1String("4"))
            return kRow;
        return scale.s200;
    }
    const Counts c = count(files);
    // Counts cells, not files: one per item, plus one for all attachments and one for all voices
    // together.
    const int m = c.items + (c.attachments > 0 ? 1 : 0) + (c.voices > 0 ? 1 : 0);
    if (m == 0)
        return 0;
    if (singleLine)
        return m * scale.s70 + (m - 1) * kSpace;
    if (m == 1 && c.items == 0)
        return scale.s200;
    // Four cells normally stand two by two, 145 wide at width 320. Three items plus the attachment
    // cell use three columns instead, 220 wide.
    if (m == 4 && c.attachments > 0 && c.voices == 0)
        return 3 * scale.s70 + 2 * kSpace;
    if (m == 4)
        return 2 * scale.s70 + kSpace;
    if (m >= 3)
        return 3 * scale.s70 + 2 * kSpace;
    return m * scale.s70 + (m - 1) * kSpace;
}

// A total of four uses two columns, others three. At width 320 the step is 75, so index 2 lies at
// (0, 75) of four cells but at (150, 0) of five.
QPointF pointAtIndex(qint64 n, qint64 total, const Scale &scale)
{
    const qint64 columns = total == 4 ? 2 : 3;
    const double step = scale.s70 + kSpace;
    return QPointF(step * double(n % columns), double(n / columns) * step);
}

// Items are numbered among themselves, and all other entries, non-records included, share one cell
// after the last item. With two images and two other files the total is 3 and both files get cell
// 2.
QRectF frameForFile(qsizetype index, const QList<Entry> &files, const Scale &scale)
{
    qint64 items = 0;
    qint64 indexInItems = -1;
    bool rest = false;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (files[i].isItem()) {
            if (i == index)
                indexInItems = items;
            ++items;
        } else {
            rest = true;
        }
    }
    if (!rest && items == 1) {
        const Entry &e = files.value(index);
        const QSizeF size = e.image ? singleImageSize(e, scale) : QSizeF(60, 50);
        return QRectF(QPointF(0, 0), size);
    }
    const qint64 total = items + (rest ? 1 : 0);
    const QPointF origin = pointAtIndex(indexInItems >= 0 ? indexInItems : items, total, scale);
    return QRectF(origin, QSizeF(scale.s70, scale.s70));
}

// An item alone in the list keeps its own shape; one accompanied by other records takes the full
// s200 by s120 box, and several items become s70 squares.
QSizeF cellSize(CellKind kind, const Entry &item, const QList<Entry> &files, bool singleLine, const Scale &scale)
{
    if (singleLine)
        return QSizeF(45, 45);
    const Counts c = count(files);
    const double s70 = scale.s70;
    switch (kind) {
    case CellKind::Item:
        if (c.items == 1) {
            if (c.attachments == 0 && c.voices == 0)
                return item.image ? singleImageSize(item, scale) : QSizeF(s70, s70);
            return QSizeF(scale.s200, scale.s120);
        }
        return QSizeF(s70, s70);
    case CellKind::Attachment:
        return QSizeF(60, kRow);
    case CellKind::Voice: {
        const int n = c.items;
        // Starts at three columns, 220 at width 320. Beside attachments it becomes 140 for two
        // items and 145 for four; without them, one item with one voice gives 145.
        double w = 3 * s70 + 2 * kSpace;
        if (c.attachments > 0) {
            if (n == 2)
                w = 2 * s70;
            else if (n == 4)
                w = 2 * s70 + kSpace;
        } else if (n == 1 && c.voices == 1) {
            w = 2 * s70 + kSpace;
        }
        return QSizeF(w, kRow);
    }
    }
    return QSizeF();
}

namespace Strip {

double width(const QList<Entry> &files, int unit, bool *horizontal)
{
    if (horizontal)
        *horizontal = files.size() == 1;
    if (files.size() == 1) {
        const Entry &e = files.first();
        return (e.record && !e.isItem() && e.type == QLatin1String("4")) ? kRow : unit;
    }
    const Counts c = count(files);
    const int n = c.items + (c.attachments > 0 ? 1 : 0) + (c.voices > 0 ? 1 : 0);
    if (n == 0)
        return 0;
    if (n == 1 && c.items == 0)
        return unit;
    // Capped at five thumbnails and their four gaps, the same width that five cells get below: 270
    // for a unit of 50.
    if (n > 5)
        return 5.0 * unit + 20;
    return double(n) * unit + (n - 1) * kSpace;
}

double height(const QList<Entry> &files, int unit)
{
    if (files.size() == 1 && files.first().record)
        return files.first().isItem() ? unit : kRow;
    // Items fill a single row however many there are. Seven images and a type "4" file need 50 +
    // 50 = 100 for a unit of 50.
    const Counts c = count(files);
    return (c.items > 0 ? unit : 0) + (c.heightAttachments > 0 ? kRow : 0) + (c.heightVoices > 0 ? kRow : 0);
}

double heightForFileStr(const QVariant &value, int unit)
{
    if (!value.isValid() || value.isNull())
        return 0;
    QList<Entry> list;
    if (!readEntries(value, &list))
        return 0;
    return height(list, unit);
}

double voiceWidth(qsizetype items, int unit)
{
    return (items == 2 || items == 4) ? 2.0 * unit + kSpace : unit;
}

}  // namespace Strip

}  // namespace AttachmentGeometry
