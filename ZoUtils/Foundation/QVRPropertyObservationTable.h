#pragma once

// The observations registered on one record: one entry per observed path
// plus internal entries that carry dotted paths into nested records. Owned
// by the record and destroyed with it; an entry whose observer has gone
// (its guard expired) is dropped at the next change or registration.

#include "QVRObjectPropertyCallback.h"

#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QObject;
class QVRJsonModel;

class QVRPropertyObservationTable {
public:
    // Ties an observation to the life of its observer: when the guard's
    // object is gone the observation is dropped.
    struct Guard {
        std::weak_ptr<const void> life;
        bool hasLife = false;
        QPointer<const QObject> context;
        bool hasContext = false;

        static Guard none() { return Guard(); }
        static Guard of(std::weak_ptr<const void> observer);
        static Guard of(const QObject *observer);
        bool alive() const;
    };

    explicit QVRPropertyObservationTable(QVRJsonModel *owner);
    ~QVRPropertyObservationTable();
    QVRPropertyObservationTable(const QVRPropertyObservationTable &) = delete;
    QVRPropertyObservationTable &operator=(const QVRPropertyObservationTable &) = delete;

    // Registers or replaces the callback of a path.
    void setRecord(const QString &path, std::function<void(bool)> callback, const Guard &guard);
    std::optional<QVRObjectPropertyCallback> record(const QString &path) const;
    bool contains(const QString &path) const;
    void remove(const QString &path);
    void removeAll();
    QStringList paths() const;
    int entryCount() const;

    // Internal entries: `fire` runs on each change of the path and answers
    // false once it is no longer wanted; the answer is a token for
    // removeListener.
    quint64 addListener(const QString &path, std::function<bool()> fire);
    void removeListener(quint64 token);

    // The owner's property `key` changed: calls every entry whose path is
    // `key` or starts with "key.", on the calling thread.
    void propertyChanged(const QString &key);
    // Calls the callback of a path with false.
    void fire(const QString &path);

    struct State;  // shared with the nested entries that point back here

private:
    QVRJsonModel *m_owner;
    std::shared_ptr<State> m_state;

    void subscribeNested(quint64 id);
    void dropNested(quint64 id);
};
