#pragma once

// Base of every stored record: the JSON model base plus the entity
// operations with their do-nothing defaults.

#include "QVREntityOperationProtocol.h"
#include "QVRJsonModel.h"

class QVRBaseModel : public QVRJsonModel, public QVREntityOperationProtocol {
    Q_GADGET
    QVR_MODEL(QVRBaseModel)
    Q_PROPERTY(quint64 relateTransportId MEMBER relateTransportId)
public:
    QVRBaseModel();
    ~QVRBaseModel() override;
    QVRBaseModel(const QVRBaseModel &other);
    QVRBaseModel &operator=(const QVRBaseModel &other);

    // Id of the upload or download transport tied to this record; 0 for none.
    quint64 relateTransportId = 0;

    // Free description: the stored text, or two spaces when none is stored.
    // Not a property: never filled, copied or exported.
    QString description() const override;
    void setDescription(const QString &description);

    QString primaryKey() const override;
    bool inserToStorage() override;
    bool deleteToStorage() override;
    bool updateToStorage() override;
    void inserToStorageAsync(Completion complete) override;
    void updateToStorageAsync(Completion complete) override;
    void deleteToStorageAsync(Completion complete) override;
    void updateToService(Completion complete) override;
    void inserToService(Completion complete) override;
    void deleteToService(Completion complete) override;
    using QVREntityOperationProtocol::validation;
    bool validation(QString *error) const override;
    void calculate() override;

    // Copies the other record's writable properties that this class declares
    // and propertyCouldCopy allows, without conversion, when both records are
    // of the same class or one class derives from the other. Observers of
    // the copied properties are told.
    void copyData(const QVRJsonModel &other) override;
    bool propertyCouldCopy(const QString &name) const override;

private:
    QString m_description;
};
