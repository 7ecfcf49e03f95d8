#pragma once

// Carries the change signal of one observed property of a QObject to its
// callback. A child of the observed object, so it goes with it.

#include "QVRPropertyObservationTable.h"

#include <QObject>
#include <functional>

class QVRKVORelay : public QObject {
    Q_OBJECT
public:
    QVRKVORelay(QObject *observed, const QString &path, std::function<void(bool)> callback,
                const QVRPropertyObservationTable::Guard &guard);

    QString path() const { return m_path; }
    std::function<void(bool)> callback() const { return m_callback; }
    void setCallback(std::function<void(bool)> callback, const QVRPropertyObservationTable::Guard &guard);

public Q_SLOTS:
    void propertyChanged();

private:
    QString m_path;
    std::function<void(bool)> m_callback;
    QVRPropertyObservationTable::Guard m_guard;
};
