/*
 * Encodes rows of a picture as separate JPEGs with libjpeg and splices their compressed data into
 * one file. stripRows picks the strip height, encodeStrip makes each strip, and join checks them
 * all before it writes. The first strip supplies the headers and tables of the result, so every
 * strip must be encoded with the same quality; join does not compare the tables. No state is
 * shared, so strips can be encoded in parallel.
 */
#include "JpegStrips.h"

#include <QImage>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>

namespace {

// Height of one 4:2:0 coding block; the block is as wide as it is high, so join uses the value for
// widths too.
constexpr int kBlockRows = 16;

// The manager must stay the first member: libjpeg hands back only a pointer to it, and jumpOut
// casts that to the whole struct.
struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg's default handler ends the process, and error_exit must not return; the jump lands in
// compress, which then reports false.
[[noreturn]] void jumpOut(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorJump *>(info->err)->jump, 1);
}

void quiet(j_common_ptr, int) {}

// Plain C data only between setjmp and longjmp: no destructor is skipped.
bool compress(const unsigned char *const *rows, int width, int height, int quality, int dotsPerInch,
              unsigned char **out, unsigned long *outSize)
{
    jpeg_compress_struct info;
    ErrorJump error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jumpOut;
    error.manager.emit_message = quiet;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // *out starts null, so libjpeg allocates the buffer with malloc; it has to be released with
    // free.
    jpeg_mem_dest(&info, out, outSize);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 4;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    info.in_color_space = JCS_EXT_BGRX;
#else
    info.in_color_space = JCS_EXT_XRGB;
#endif
    // Derives its settings from in_color_space, so that is set first; quality and density come
    // after, or the defaults would overwrite them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.density_unit = 1;
    info.X_density = UINT16(dotsPerInch);
    info.Y_density = UINT16(dotsPerInch);
    jpeg_start_compress(&info, TRUE);
    // A memory destination does not suspend, so one call takes all the rows.
    jpeg_write_scanlines(&info, const_cast<JSAMPARRAY>(rows), JDIMENSION(height));
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

quint16 bigEndian16(const QByteArray &data, qsizetype at)
{
    return quint16((uchar(data.at(at)) << 8) | uchar(data.at(at + 1)));
}

struct Layout {
    qsizetype heightAt = 0;  // the frame's height field
    qsizetype headerAt = 0;  // the scan header
    qsizetype dataAt = 0;    // the entropy-coded data; 0 when malformed
    int width = 0;
    int height = 0;
};

// Walks the marker segments from the start of the image to the scan header. Only a baseline frame
// (0xC0) fills in the size, so a progressive file reaches the scan with heightAt 0 and is refused.
// Each early return leaves dataAt at 0, which join takes as malformed.
Layout layoutOf(const QByteArray &data)
{
    Layout layout;
    if (data.size() < 4 || uchar(data.at(0)) != 0xFF || uchar(data.at(1)) != 0xD8)
        return layout;
    qsizetype at = 2;
    while (at + 4 <= data.size()) {
        if (uchar(data.at(at)) != 0xFF)
            return layout;
        const uchar marker = uchar(data.at(at + 1));
        // The length counts its own two bytes but not the marker, hence the minimum of 2 and the
        // step of 2 + length.
        const qsizetype length = bigEndian16(data, at + 2);
        if (length < 2 || at + 2 + length > data.size())
            return layout;
        if (marker == 0xC0 && length >= 8) {
            // After the marker and length (4 bytes) comes one precision byte, then height and
            // width.
            layout.heightAt = at + 5;
            layout.height = bigEndian16(data, at + 5);
            layout.width = bigEndian16(data, at + 7);
        }
        // Strips carry no restarts of their own; one would break the joined count.
        if (marker == 0xDD)
            return layout;
        if (marker == 0xDA) {
            if (layout.heightAt == 0)
                return layout;
            layout.headerAt = at;
            layout.dataAt = at + 2 + length;
            return layout;
        }
        at += 2 + length;
    }
    return layout;
}

}  // namespace

// Rounds up twice: height 80 with 4 parts is 5 blocks, 2 per strip, so 32 rows and three strips of
// 32, 32 and 16. A parts value below 1 counts as 1.
int JpegStrips::stripRows(int height, int parts)
{
    const int blocks = (height + kBlockRows - 1) / kBlockRows;
    const int perStrip = (blocks + qMax(parts, 1) - 1) / qMax(parts, 1);
    return qMax(perStrip, 1) * kBlockRows;
}

QByteArray JpegStrips::encodeStrip(const QImage &rgb32, int y0, int rows, int quality)
{
    if (rgb32.format() != QImage::Format_RGB32 || rows <= 0 || y0 < 0 || y0 + rows > rgb32.height())
        return {};
    std::unique_ptr<const unsigned char *[]> lines(new const unsigned char *[size_t(rows)]);
    for (int r = 0; r < rows; ++r)
        lines[size_t(r)] = rgb32.constScanLine(y0 + r);
    unsigned char *out = nullptr;
    unsigned long outSize = 0;
    // Metres to inches: 3780 dots per metre give 96. The header field has 16 bits, hence the
    // bounds.
    const int dpi = qRound(rgb32.dotsPerMeterX() * 0.0254);
    const bool ok = compress(lines.get(), rgb32.width(), rows, qBound(0, quality, 100), qBound(1, dpi, 65535), &out,
                             &outSize);
    QByteArray bytes;
    if (ok && out)
        bytes = QByteArray(reinterpret_cast<const char *>(out), qsizetype(outSize));
    std::free(out);
    return bytes;
}

QByteArray JpegStrips::join(const QList<QByteArray> &strips, int width, int height, int stripRows)
{
    if (strips.isEmpty() || width <= 0 || height <= 0 || height > 0xFFFF || stripRows % kBlockRows != 0)
        return {};
    // The restart interval counts blocks: 720 pixels by 320 rows is 45 x 20 = 900. Its field has
    // 16 bits; a single strip needs no restart and skips the limit.
    const qint64 interval = qint64(stripRows / kBlockRows) * ((width + kBlockRows - 1) / kBlockRows);
    if (strips.size() > 1 && (interval <= 0 || interval > 0xFFFF))
        return {};
    QList<Layout> layouts;
    int rows = 0;
    for (qsizetype i = 0; i < strips.size(); ++i) {
        const Layout layout = layoutOf(strips.at(i));
        const bool last = i + 1 == strips.size();
        // Restarts come at a fixed block count, so only the last strip may be shorter.
        const bool rowsFit = last ? layout.height <= stripRows : layout.height == stripRows;
        if (layout.dataAt == 0 || layout.width != width || !rowsFit)
            return {};
        rows += layout.height;
        layouts.append(layout);
    }
    if (rows != height)
        return {};
    const QByteArray &first = strips.first();
    const qsizetype heightAt = layouts.first().heightAt;
    const qsizetype scanHeader = layouts.first().headerAt;
    const qsizetype firstScan = layouts.first().dataAt;
    QByteArray out;
    out.reserve(first.size() * strips.size());
    out.append(first.constData(), scanHeader);
    // The copied header still holds the first strip's height; 1280 is written as the bytes 5 and
    // 0.
    out[heightAt] = char(height >> 8);
    out[heightAt + 1] = char(height & 0xFF);
    if (strips.size() > 1) {
        // The restart interval segment has to stand before the scan header; 900 becomes 0x03 0x84.
        const char restart[] = {char(0xFF), char(0xDD), 0, 4, char(interval >> 8), char(interval & 0xFF)};
        out.append(restart, sizeof restart);
    }
    out.append(first.constData() + scanHeader, firstScan - scanHeader);
    for (qsizetype i = 0; i < strips.size(); ++i) {
        const QByteArray &strip = strips.at(i);
        const qsizetype start = layouts.at(i).dataAt;
        // Leaves out the strip's end marker, checked below. An encoder pads its data to a whole
        // byte there, so the strips can be joined bytewise.
        const qsizetype end = strip.size() - 2;
        if (end < start || uchar(strip.at(end)) != 0xFF || uchar(strip.at(end + 1)) != 0xD9)
            return {};
        out.append(strip.constData() + start, end - start);
        if (i + 1 < strips.size()) {
            out.append(char(0xFF));
            // Restart markers count 0xD0 to 0xD7 and start over: strip 7 is followed by 0xD7,
            // strip 8 by 0xD0. The last strip gets the end marker instead.
            out.append(char(0xD0 + i % 8));
        }
    }
    out.append(char(0xFF));
    out.append(char(0xD9));
    return out;
}
