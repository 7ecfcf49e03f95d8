#pragma once

// Sizes of the attachment display grid, as pure functions of a file list,
// the screen width and the single-line flag, so that embedding cells get the
// same row heights before any grid exists. Sides designed for a 320-point
// screen are scaled and truncated to whole points.

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <memory>

class PelmoFileModel;

namespace AttachmentGeometry {

struct Scale {
    explicit Scale(int screenWidth);
    int s(double x) const;
    int s70;
    int s120;
    int s200;

private:
    double m_k;
};

// What the rules read of one list element; `record` is false for an
// element that is not a file record.
struct Entry {
    QString type;
    bool image = false;
    double picRadio = 0;
    bool record = true;

    bool isItem() const { return record && (image || type == QLatin1String("3")); }
    static Entry of(const PelmoFileModel &file);
};

// Null records become non-record entries.
QList<Entry> entries(const QList<std::shared_ptr<PelmoFileModel>> &files);
// A list given as JSON text or as a list of maps or records; false for text
// that is not a JSON array (and for anything else that is no list).
bool readEntries(const QVariant &value, QList<Entry> *out);

QSizeF singleImageSize(const Entry &file, const Scale &scale);
// `file` null: not a record.
double singleImageHeight(const Entry *file, const Scale &scale);
double heightForFiles(const QList<Entry> &files, const Scale &scale);
double heightForFileStr(const QVariant &value, const Scale &scale);
// `horizontal` receives the flow direction the list asks for.
double widthForFiles(const QList<Entry> &files, bool singleLine, const Scale &scale, bool *horizontal = nullptr);
QPointF pointAtIndex(qint64 n, qint64 total, const Scale &scale);
// Frame of the element at `index` of the list.
QRectF frameForFile(qsizetype index, const QList<Entry> &files, const Scale &scale);

enum class CellKind { Item, Attachment, Voice };
// `item` is the entry of an item cell (unused for the others).
QSizeF cellSize(CellKind kind, const Entry &item, const QList<Entry> &files, bool singleLine, const Scale &scale);

// The search-result strip: thumbnails of u = s(50) points, at most five.
namespace Strip {
double width(const QList<Entry> &files, int unit, bool *horizontal = nullptr);
double height(const QList<Entry> &files, int unit);
double heightForFileStr(const QVariant &value, int unit);
double voiceWidth(qsizetype items, int unit);
}  // namespace Strip

}  // namespace AttachmentGeometry
