/*
 * Builds the placeholder from child widgets: a backdrop on the given view, then a picture and a
 * message label on that backdrop. Positions are computed once from the screen size, so a later
 * resize does not move them. The view is the backdrop's parent and deletes it along with itself.
 */
#include "ErrorView.h"

#include "utils/ChosenFontScale.h"

#include "Core/Screens/PelmoImage.h"
#include "Foundation/NSStrUtil.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/SettingColor.h"

#include "ui/ImageView.h"
#include "ui/Label.h"

QWidget *ErrorView::ViewError(QWidget *view, const QString &message)
{
    if (!view)
        return nullptr;
    const int w = QVRScreen::width();
    const int h = QVRScreen::height();
    auto *backdrop = new QWidget(view);
    backdrop->setObjectName(QStringLiteral("errorView"));
    backdrop->setGeometry(0, 0, w, h);
    backdrop->setAutoFillBackground(true);
    QPalette palette = backdrop->palette();
    palette.setColor(QPalette::Window, Qt::white);
    backdrop->setPalette(palette);

    auto *image = new ImageView(PelmoImage::imageNamed(QStringLiteral("bg_error.png")), backdrop);
    // Centred, then raised by 100: at a screen height of 800 the picture starts at 252 and the
    // label at 358.
    const int imageY = (h - 96) / 2 - 100;
    image->setGeometry((w - 123) / 2, imageY, 123, 96);

    auto *label = new Label(backdrop);
    label->setObjectName(QStringLiteral("errorLabel"));
    label->setGeometry(10, imageY + 96 + 10, w - 20, ChosenFontScale::grown(40, 14));
    QFont font;
    font.setPixelSize(ChosenFontScale::rounded(14));
    label->setTextFont(font);
    label->setTextColor(SettingColor::colorWithIntegerValue(0x656565, 1.0));
    label->setTextAlignment(Qt::AlignCenter);
    label->setNumberOfLines(0);
    label->setText(NSStrUtil::notEmptyOrNull(message) ? message : defaultMessage());

    // A child added to a view that is already visible stays hidden until it is shown.
    backdrop->show();
    backdrop->raise();
    return backdrop;
}
