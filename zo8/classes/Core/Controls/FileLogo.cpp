#include "FileLogo.h"

#include "Core/Model/File/PelmoFileModel.h"

#include "Core/Screens/PelmoImage.h"
#include "Core/Utils/Enum.h"
#include "Image/CacheImageView.h"

#include "ui/ImageView.h"

// Resources of a static library must be pulled in by hand (outside any
// namespace).
static void loadIcons()
{
    static const bool loaded = [] {
        Q_INIT_RESOURCE(file_icons);
        return true;
    }();
    (void)loaded;
}

namespace {

void show(ImageView *view, const PelmoFileModel &file, qint64 itype, const QString &noDotIcon,
          const QString &typeIcon)
{
    if (!view)
        return;
    if (file.isImage()) {
        uint code = Enum::smallImageType(itype);
        if (code < 1)
            code = 4;
        CacheImageView::setImageWithURL(view, file.imageUrlForTag(code));
        return;
    }
    // A reused view may still wait for a picture of the file it showed before.
    CacheImageView::cancelCurrentImageLoad(view);
    view->setImage(FileLogo::icon(file.url.contains(QLatin1Char('.')) ? typeIcon : noDotIcon));
}

}  // namespace

QImage FileLogo::icon(const QString &name)
{
    loadIcons();
    return PelmoImage::imageNamed(name);
}

void FileLogo::setFileLogoImage(ImageView *view, const PelmoFileModel &file, qint64 itype)
{
    show(view, file, itype, QStringLiteral("f_file"), file.fileLogoName());
}

void FileLogo::setAddFileLogoImage(ImageView *view, const PelmoFileModel &file, qint64 itype)
{
    show(view, file, itype, QStringLiteral("bg_file"), file.addFileLogoName());
}
