#pragma once

// The small pictures of the attendance report rows and bars: status tags
// ("icon_chidao.png"...), handling stamps ("bg_yitongguo"...) and the month
// bar's arrows. A picture shipped under the program's images wins; the
// known names are drawn here otherwise.

#include <QImage>
#include <QSize>
#include <QString>

class QWidget;

namespace AttendReportImages {

QImage image(const QString &name);
// The size a status tag shows at: 24 or 34 × 14 at the standard size,
// growing with its word at the chosen one; empty for other names.
QSize tagSize(const QString &name);
// Sets the picture on an image view and remembers its name for tests.
void show(QWidget *imageView, const QString &name);

}  // namespace AttendReportImages
