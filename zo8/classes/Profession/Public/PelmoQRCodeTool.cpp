#define ZX_USE_UTF8 1
#include "PelmoQRCodeTool.h"

#include "foundation/Log.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

#include <QWidget>
#include <cmath>

QImage PelmoQRCodeTool::creatQRcodeWithUrlstring(const QString &text)
{
    try {
        // Level 4 of the writer's 0-8 scale is the code's level M.
        ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
        writer.setEncoding(ZXing::CharacterSet::UTF8).setEccLevel(4).setMargin(1);
        const ZXing::BitMatrix matrix = writer.encode(text.toStdWString(), 0, 0);
        QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
        for (int y = 0; y < matrix.height(); ++y) {
            uchar *row = image.scanLine(y);
            for (int x = 0; x < matrix.width(); ++x)
                row[x] = matrix.get(x, y) ? 0 : 255;
        }
        return image;
    } catch (const std::exception &) {
        Log::warning(QStringLiteral("Text does not fit a QR code"));
        return QImage();
    }
}

QImage PelmoQRCodeTool::changeImageSizeWithCIImage(const QImage &code, double size)
{
    if (code.isNull() || size <= 0)
        return QImage();
    const double factor = std::min(size / code.width(), size / code.height());
    const int w = int(std::floor(code.width() * factor));
    const int h = int(std::floor(code.height() * factor));
    if (w <= 0 || h <= 0)
        return QImage();
    return code.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QImage PelmoQRCodeTool::makeQrCodeImage(const QString &text, double size)
{
    return changeImageSizeWithCIImage(creatQRcodeWithUrlstring(text), size);
}

QString PelmoQRCodeTool::readQRCode(const QImage &picture)
{
    if (picture.isNull())
        return QString();
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return QString();
    return QString::fromStdString(result.text());
}

QImage PelmoQRCodeTool::convertViewToImage(QWidget *view)
{
    if (!view)
        return QImage();
    return view->grab().toImage();
}
