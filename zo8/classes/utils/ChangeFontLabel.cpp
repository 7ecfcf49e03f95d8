#include "ChangeFontLabel.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Storage/UserDefaultsKeyManager.h"

#include "foundation/UserDefaults.h"
#include "ui/Button.h"
#include "ui/Label.h"

quint64 ChangeFontLabel::currentSelectFontSize()
{
    // Row heights ask for every row: the key is made once per member.
    thread_local QString member;
    thread_local QString key;
    const QString mid = PelmoMainModuleProtocol::currentMid();
    if (key.isEmpty() || mid != member) {
        member = mid;
        key = UserDefaultsKeyManager::getFontSelect(mid, QString());
    }
    bool ok = false;
    const qint64 size = UserDefaults::standardUserDefaults().stringForKey(key).toLongLong(&ok);
    return ok && size > 0 ? quint64(size) : 16;
}

void ChangeFontLabel::applySelectedFontSize(QWidget *root)
{
    applySelectedFontSize(root, currentSelectFontSize());
}

void ChangeFontLabel::applySelectedFontSize(QWidget *root, quint64 size)
{
    if (!root)
        return;
    QList<QWidget *> views = root->findChildren<QWidget *>();
    views.prepend(root);
    for (QWidget *view : views) {
        if (!qobject_cast<Label *>(view) && !qobject_cast<Button *>(view))
            continue;
        if (view->property("tag").toInt() == kKeepFontTag)
            continue;
        const QFont decoded = view->font();
        const double points = decoded.pixelSize() > 0 ? decoded.pixelSize() : decoded.pointSizeF();
        QFont plain;
        plain.setPixelSize(qMax(1, qRound(points * double(size) / 16.0)));
        view->setFont(plain);
    }
}
