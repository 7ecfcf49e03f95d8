#pragma once

// A baseline JPEG written in horizontal strips side by side: each strip is
// encoded on its own, and the strips are joined with restart markers between
// them. A restart only resets the DC prediction, so the joined file decodes
// to exactly the pixels of the same picture written in one pass.

#include <QByteArray>
#include <QList>


class QImage;

class JpegStrips {
public:
    // Rows of every strip but the last: whole 16-row blocks (the chroma is
    // halved both ways) splitting `height` into at most `parts` strips.
    static int stripRows(int height, int parts);
    // Rows y0 .. y0 + rows of an RGB32 picture as a JPEG of its own (4:2:0,
    // standard tables, quality 0 to 100); empty when it cannot be written.
    static QByteArray encodeStrip(const QImage &rgb32, int y0, int rows, int quality);
    // The strips, in order, as one JPEG of width x height whose strips all
    // but the last hold `stripRows` rows; empty when a strip is malformed or
    // the strips are too wide for one restart interval.
    static QByteArray join(const QList<QByteArray> &strips, int width, int height, int stripRows);
};
