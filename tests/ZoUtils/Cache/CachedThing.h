/*
 * A small model with a text and a number for testing cache round trips.
 */
#pragma once

#include "Foundation/QVRJsonModel.h"

class CachedThing : public QVRJsonModel {
    Q_GADGET
    QVR_MODEL(CachedThing)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(int size MEMBER size)
public:
    QString name;
    int size = 0;
};
