/*
 * Loads the message rows' pictures, registering their Qt resource on first use, and works out the
 * margins that stay unstretched when a bubble is enlarged.
 */
#include "ChatCellImages.h"

#include "Core/Screens/PelmoImage.h"

#include <algorithm>

QImage ChatCellImages::image(const QString &name)
{
    // The library is static: its resources register only when asked.
    static const bool registered = [] {
        Q_INIT_RESOURCE(chat_cells);
        return true;
    }();
    Q_UNUSED(registered);
    return PelmoImage::imageNamed(name);
}

QMargins ChatCellImages::bubbleCaps(const QImage &image)
{
    const QSizeF size = image.deviceIndependentSize();
    return QMargins(30, 30, std::max(0, int(size.width()) - 31), std::max(0, int(size.height()) - 31));
}
