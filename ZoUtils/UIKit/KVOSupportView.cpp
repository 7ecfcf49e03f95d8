/*
 * Ties a view to one property of a model by hanging a small Binding object on the view as a child.
 * bindModel replaces what the Binding records and registers a callback on the model; the callback
 * moves to the main thread, checks that its binding is still in force and passes the value to
 * setContext. The Binding holds the model strongly, while the callback holds model and view
 * weakly.
 */
#include "KVOSupportView.h"

#include "QVRContextView.h"
#include "Foundation/QVRKVOObject.h"
#include "ui/Label.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QThread>

namespace {

class Binding : public QObject {
public:
    explicit Binding(QObject *view)
        : QObject(view)
    {
        // The class declares no meta-object of its own, so findChild tells it from other child
        // objects by this name alone; no other direct child of a bound view may use it.
        setObjectName(QStringLiteral("qvr_kvo_binding"));
    }
    std::shared_ptr<QVRJsonModel> model;
    QString keyPath;
};

Binding *bindingOf(const QWidget *view, bool create)
{
    // Direct children only, so that a container does not pick up the binding of a view nested
    // inside it.
    if (auto *binding = view->findChild<Binding *>(QStringLiteral("qvr_kvo_binding"), Qt::FindDirectChildrenOnly))
        return binding;
    return create ? new Binding(const_cast<QWidget *>(view)) : nullptr;
}

} // namespace

void KVOSupportView::bindModel(QWidget *view, const std::shared_ptr<QVRJsonModel> &model, const QString &keyPath)
{
    if (!view)
        return;
    Binding *binding = bindingOf(view, true);
    if (binding->model && !binding->keyPath.isNull())
        QVRKVOObject::removeObserveForKeyPath(*binding->model, binding->keyPath);
    // The old observation is ended above, while the old model and path are still recorded. With a
    // null model the view keeps what it last showed.
    binding->model = model;
    binding->keyPath = keyPath;
    if (!model || keyPath.isNull())
        return;

    // Weak, so that the callback does not itself keep the model alive; the Binding does that.
    std::weak_ptr<QVRJsonModel> weakModel = model;
    QPointer<QWidget> guard(view);
    const QString path = keyPath;
    auto callback = [weakModel, guard, path](bool) {
        auto model = weakModel.lock();
        if (!model || !guard)
            return;
        auto show = [weakModel, guard, path] {
            auto model = weakModel.lock();
            if (!model || !guard)
                return;
            Binding *current = bindingOf(guard, false);
            // Only the binding in force reaches the view.
            if (!current || current->model != model || current->keyPath != path)
                return;
            setContext(guard, model->valueForKey(path));
        };
        // A blocking call to the thread it is made from would deadlock, so the main thread calls
        // directly. Another thread waits until the view is updated, so the main thread must not be
        // waiting for that writer.
        if (QThread::currentThread() == qApp->thread())
            show();
        else
            QMetaObject::invokeMethod(qApp, show, Qt::BlockingQueuedConnection);
    };
    QVRKVOObject::addObservePropertForKeyPath(*model, keyPath, callback,
                                              QVRPropertyObservationTable::Guard::of(binding));
}

std::shared_ptr<QVRJsonModel> KVOSupportView::boundModel(const QWidget *view)
{
    // Looks without creating, so a query adds no child to an unbound view.
    Binding *binding = view ? bindingOf(view, false) : nullptr;
    return binding ? binding->model : nullptr;
}

QString KVOSupportView::boundKeyPath(const QWidget *view)
{
    Binding *binding = view ? bindingOf(view, false) : nullptr;
    return binding ? binding->keyPath : QString();
}

void KVOSupportView::setContext(QWidget *view, const QVariant &value)
{
    if (!view)
        return;
    // Tested before the type check below, because a context view takes any value, texts or not.
    if (auto *contextView = dynamic_cast<QVRContextView *>(view)) {
        contextView->setContext(value);
        return;
    }
    // Labels show texts only.
    if (value.typeId() != QMetaType::QString)
        return;
    if (auto *label = qobject_cast<Label *>(view))
        label->setText(value.toString());
    else if (auto *plain = qobject_cast<QLabel *>(view))
        plain->setText(value.toString());
}
