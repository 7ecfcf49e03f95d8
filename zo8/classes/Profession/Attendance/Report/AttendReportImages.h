#pragma once

// The small pictures of the attendance report rows and bars: status tags
// ("icon_chidao.png"...), handling stamps ("bg_yitongguo"...) and the month
// bar's arrows. A picture shipped under the program's images wins; the
// known names are drawn here otherwise.

#include <QImage>
#include <QString>

class QWidget;

namespace AttendReportImages {

QImage image(const QString &name);
// Sets the picture on an image view and remembers its name for tests.
void show(QWidget *imageView, const QString &name);

}  // namespace AttendReportImages
