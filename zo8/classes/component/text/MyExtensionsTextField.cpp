/*
 * Keeps input text in the user defaults and dresses input fields. Saving, reading and clearing
 * each check the key first, and reading turns a missing entry into an empty text. The padding call
 * ends by setting the background, so a field needs just one of the two calls.
 */
#include "MyExtensionsTextField.h"

#include "EtCommonBackground.h"
#include "Foundation/NSStrUtil.h"
#include "foundation/UserDefaults.h"
#include "ui/TextField.h"

void MyExtensionsTextField::saveToFile(const QString &text, const QString &key)
{
    if (NSStrUtil::isEmptyOrNull(key))
        return;
    UserDefaults::standardUserDefaults().setString(key, text.isNull() ? QStringLiteral("") : text);
}

QString MyExtensionsTextField::getStoragedText(const QString &key)
{
    if (NSStrUtil::isEmptyOrNull(key))
        return QStringLiteral("");
    const QString stored = UserDefaults::standardUserDefaults().stringForKey(key);
    return stored.isEmpty() ? QStringLiteral("") : stored;
}

void MyExtensionsTextField::clearStoragedText(const QString &key)
{
    if (NSStrUtil::notEmptyOrNull(key))
        UserDefaults::standardUserDefaults().setString(key, QStringLiteral(""));
}

void MyExtensionsTextField::setEtPadding(TextField *field)
{
    if (!field)
        return;
    auto *padding = new QWidget();
    padding->setFixedSize(5, 20);
    field->setLeftView(padding, TextField::ViewMode::Always);
    setEtBg(field);
}

void MyExtensionsTextField::setEtBg(TextField *field)
{
    // A field that already has the background as a direct child is left alone, so repeated calls
    // do not stack another one.
    if (!field || field->findChild<EtCommonBackground *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    field->setFrame(false);
    field->setStyleSheet(QStringLiteral("background: transparent;"));
    // Owned by the field through the Qt parent and deleted with it.
    new EtCommonBackground(field);
}
