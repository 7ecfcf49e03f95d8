/*
 * Passes each call on to MyExtensionsTextField, so a field and a view using the same key share one
 * entry.
 */
#include "MyExtensionsTextView.h"

#include "MyExtensionsTextField.h"

void MyExtensionsTextView::saveToFile(const QString &text, const QString &key)
{
    MyExtensionsTextField::saveToFile(text, key);
}

QString MyExtensionsTextView::getStoragedText(const QString &key)
{
    return MyExtensionsTextField::getStoragedText(key);
}

void MyExtensionsTextView::clearStoragedText(const QString &key)
{
    MyExtensionsTextField::clearStoragedText(key);
}
