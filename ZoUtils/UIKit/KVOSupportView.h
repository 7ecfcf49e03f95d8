#pragma once

// A one-way binding from a model property to a view: the view shows the
// value at once and after every change written through the model's
// setValue. Binding another model ends the earlier observation, and late
// callbacks of an old binding are ignored. The view keeps its model alive.

#include "Foundation/QVRJsonModel.h"

#include <QString>
#include <QVariant>
#include <memory>

class QWidget;

class KVOSupportView {
public:
    // A null model or key path just ends the current binding.
    static void bindModel(QWidget *view, const std::shared_ptr<QVRJsonModel> &model, const QString &keyPath);
    static std::shared_ptr<QVRJsonModel> boundModel(const QWidget *view);
    static QString boundKeyPath(const QWidget *view);
    // Shows a value: a QVRContextView shows it its own way; a label shows
    // texts and ignores other values; other views ignore it.
    static void setContext(QWidget *view, const QVariant &value);
};
