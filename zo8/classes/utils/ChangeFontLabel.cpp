/*
 * Walks a widget tree and rescales the fonts of its labels and buttons from their current size, so
 * a repeated run scales the earlier result again.
 */
#include "ChangeFontLabel.h"

#include "ChosenFontScale.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

void ChangeFontLabel::applySelectedFontSize(QWidget *root)
{
    applySelectedFontSize(root, ChosenFontScale::size());
}

void ChangeFontLabel::applySelectedFontSize(QWidget *root, quint64 size)
{
    if (!root)
        return;
    QList<QWidget *> views = root->findChildren<QWidget *>();
    // findChildren leaves out root itself.
    views.prepend(root);
    for (QWidget *view : views) {
        if (!qobject_cast<Label *>(view) && !qobject_cast<Button *>(view))
            continue;
        if (view->property("tag").toInt() == kKeepFontTag)
            continue;
        // A standard cell's texts come at the chosen size already.
        const QVariant scaled = view->property(UIStyle::kScaledPixelSizeProperty);
        if (scaled.isValid() && scaled.toInt() == view->font().pixelSize())
            continue;
        const QFont decoded = view->font();
        // pixelSize is -1 for a font set in points.
        const double points = decoded.pixelSize() > 0 ? decoded.pixelSize() : decoded.pointSizeF();
        QFont plain;
        // At size 20, 14 becomes 17.5 and rounds to 18. Qt rejects a pixel size of 0, hence the
        // minimum.
        plain.setPixelSize(qMax(1, qRound(points * double(size) / 16.0)));
        view->setFont(plain);
    }
}
