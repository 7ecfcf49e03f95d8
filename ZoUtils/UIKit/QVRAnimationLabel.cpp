/*
 * Shows text on a label, either at once or as a timed count. Each label carries its own hidden
 * state object, found again by name, so the static methods need no storage of their own. setText
 * stores the callback and target and starts the timer; each tick runs time, which shows one value
 * and stops the timer after the target.
 */
#include "QVRAnimationLabel.h"

#include "Foundation/QVRValidateUtil.h"
#include "ui/Label.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {

// There is no Q_OBJECT here, so findChild cannot tell this type from another QObject; the object
// name does that and must stay unique among the label's children.
class CountState : public QObject {
public:
    explicit CountState(QObject *label)
        : QObject(label)
    {
        setObjectName(QStringLiteral("qvr_count_state"));
    }
    QVRAnimationLabel::Callback callback;
    qulonglong target = 0;
    bool hasTarget = false;
    int step = 0;
    QPointer<QTimer> timer;
};

CountState *stateOf(QLabel *label)
{
    if (auto *state = label->findChild<CountState *>(QStringLiteral("qvr_count_state"), Qt::FindDirectChildrenOnly))
        return state;
    return new CountState(label);
}

void show(QLabel *label, CountState *state, const QString &text)
{
    const QString shown = state->callback ? state->callback(text) : text;
    // QLabel::setText is not virtual, so the cast is needed to reach the setText of Label.
    if (auto *own = qobject_cast<Label *>(label))
        own->setText(shown);
    else
        label->setText(shown);
}

} // namespace

void QVRAnimationLabel::setText(QLabel *label, const QString &text, bool animate, Callback callback)
{
    if (!label)
        return;
    CountState *state = stateOf(label);
    state->callback = std::move(callback);
    if (animate && QVRValidateUtil::isUInteger(text)) {
        bool ok = false;
        const qulonglong value = text.toULongLong(&ok);
        // hasTarget separates "no count yet" from a target of 0. The callback has already been
        // replaced at this point, even when the target is the same.
        if (!ok || (state->hasTarget && value == state->target))
            return;
        if (state->timer)
            state->timer->stop();
        state->target = value;
        state->hasTarget = true;
        state->step = 0;
        if (!state->timer) {
            state->timer = new QTimer(state);
            state->timer->setInterval(50);
            QPointer<QLabel> guard(label);
            QObject::connect(state->timer, &QTimer::timeout, state, [guard] {
                if (guard)
                    time(guard);
            });
        }
        state->timer->start();
        return;
    }
    show(label, state, text);
}

void QVRAnimationLabel::time(QLabel *label)
{
    if (!label)
        return;
    CountState *state = stateOf(label);
    if (state->step <= 9) {
        // For a target of 25 the ticks show 0, 2, 5, 7 and so on up to 22; the next tick shows the
        // stored 25, free of rounding.
        const auto value = qulonglong(double(state->target) / 10.0 * state->step);
        show(label, state, QString::number(value));
        ++state->step;
    } else if (state->hasTarget) {
        if (state->timer)
            state->timer->stop();
        state->step = 0;
        show(label, state, QString::number(state->target));
    }
}

bool QVRAnimationLabel::isCounting(QLabel *label)
{
    if (!label)
        return false;
    // Looks the state up directly, because stateOf would create one just for asking.
    auto *state = label->findChild<CountState *>(QStringLiteral("qvr_count_state"), Qt::FindDirectChildrenOnly);
    return state && state->timer && state->timer->isActive();
}
