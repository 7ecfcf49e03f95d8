#pragma once

// The measured size of one rich text (the height cache's entries).

#include "Foundation/QVRBaseModel.h"

class QVRStringSize : public QVRBaseModel {
    Q_GADGET
    QVR_MODEL(QVRStringSize)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(double height MEMBER height)
    Q_PROPERTY(double width MEMBER width)
    Q_PROPERTY(int lines MEMBER lines)
public:
    QString key;
    double height = 0;
    double width = 0;
    int lines = 0;

    QString getTableName() const override;
    QString getPrimaryKey() const override;
};
