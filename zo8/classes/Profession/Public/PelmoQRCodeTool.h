#pragma once

// QR codes: made from UTF-8 text at error correction M, and read back from
// pictures; and a view's picture.

#include <QImage>
#include <QString>

class QWidget;

class PelmoQRCodeTool {
public:
    // The code of `text`, one pixel per module with a one-module quiet
    // zone; a null image when the text does not fit a code.
    static QImage creatQRcodeWithUrlstring(const QString &text);
    // Scaled up without smoothing by one factor, the smaller of size/width
    // and size/height; each side is the integer part of side * factor.
    static QImage changeImageSizeWithCIImage(const QImage &code, double size);
    static QImage makeQrCodeImage(const QString &text, double size);
    // The text of the first QR code found in the picture; empty for none.
    static QString readQRCode(const QImage &picture);
    static QImage convertViewToImage(QWidget *view);
};
