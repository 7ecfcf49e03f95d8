#pragma once

// What a stored record answers about its identity, storage and service
// operations, validation and copying. QVRBaseModel gives the defaults.

#include <QString>
#include <functional>

class QVRJsonModel;

class QVREntityOperationProtocol {
public:
    using Completion = std::function<void(bool success)>;

    virtual ~QVREntityOperationProtocol() = default;

    // Name of the property that holds the record's identity key; empty when
    // the record has none.
    virtual QString primaryKey() const = 0;

    virtual bool inserToStorage() = 0;
    virtual bool deleteToStorage() = 0;
    virtual bool updateToStorage() = 0;
    virtual void inserToStorageAsync(Completion complete) = 0;
    virtual void updateToStorageAsync(Completion complete) = 0;
    virtual void deleteToStorageAsync(Completion complete) = 0;
    virtual void updateToService(Completion complete) = 0;
    virtual void inserToService(Completion complete) = 0;
    virtual void deleteToService(Completion complete) = 0;

    // Checks the record before use; `error` (when given) may receive a reason.
    virtual bool validation(QString *error) const = 0;
    bool validation() const { return validation(nullptr); }
    virtual void calculate() = 0;

    // Takes over the other record's property values.
    virtual void copyData(const QVRJsonModel &other) = 0;
    virtual bool propertyCouldCopy(const QString &name) const = 0;
};
