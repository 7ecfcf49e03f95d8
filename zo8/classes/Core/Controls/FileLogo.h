#pragma once

// A file's thumbnail or type icon in an image view: pictures load their
// thumbnail address (url + "&th=" + the small code of the showing screen's
// request kind) through the image loader, other files show their icon.

#include <QImage>
#include <QString>

class ImageView;
class PelmoFileModel;

class FileLogo {
public:
    // The large icons (file lists, bubbles, preview).
    static void setFileLogoImage(ImageView *view, const PelmoFileModel &file, qint64 itype);
    // The small icons of the attachment editor.
    static void setAddFileLogoImage(ImageView *view, const PelmoFileModel &file, qint64 itype);
    // An icon by its resource name.
    static QImage icon(const QString &name);
};
