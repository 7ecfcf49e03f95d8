#pragma once

// The message rows' pictures: our own drawings in chat_cells.qrc under the
// names the rows use, and the bubble pictures stretched with 30-point caps.

#include <QImage>
#include <QMargins>
#include <QString>

class ChatCellImages {
public:
    static QImage image(const QString &name);
    // The caps a bubble picture keeps when drawn larger: 30 at the left and
    // top, what lies behind the one stretched point at the right and bottom.
    static QMargins bubbleCaps(const QImage &image);
};
