/*
 * Declares the small model classes that the JSON and base-model tests fill, export and copy.
 * Q_PROPERTY makes each listed member reachable by name, which is how a JSON key finds its field.
 * The defaults and the order of declaration are part of what the tests expect.
 */
#pragma once

#include "Foundation/QVRBaseModel.h"

#include <QStringList>

class TestChild : public QVRBaseModel {
    Q_GADGET
    QVR_MODEL(TestChild)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(int rank MEMBER rank)
public:
    QString name;
    int rank = 0;
};

class TestRecord : public QVRBaseModel {
    Q_GADGET
    QVR_MODEL(TestRecord)
    Q_PROPERTY(QString objectId MEMBER objectId)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(qint64 bigId MEMBER bigId)
    Q_PROPERTY(quint64 uid MEMBER uid)
    Q_PROPERTY(double score MEMBER score)
    Q_PROPERTY(bool flag MEMBER flag)
    Q_PROPERTY(QVariantMap extra MEMBER extra)
    Q_PROPERTY(QVariantList items MEMBER items)
    Q_PROPERTY(QVariant any MEMBER any)
    Q_PROPERTY(std::shared_ptr<TestChild> child MEMBER child)
    Q_PROPERTY(QList<std::shared_ptr<TestChild>> children MEMBER children)
    Q_PROPERTY(QString fixed READ fixed)
public:
    QString objectId;
    // A default that is neither null nor empty shows whether a value was left alone or cleared;
    // count does the same with 7 instead of 0.
    QString name = QStringLiteral("default");
    int count = 7;
    qint64 bigId = 0;
    quint64 uid = 0;
    double score = 0;
    bool flag = false;
    QVariantMap extra;
    QVariantList items;
    QVariant any;
    std::shared_ptr<TestChild> child;
    QList<std::shared_ptr<TestChild>> children;
    // Having no setter, this is exported but cannot be filled from JSON.
    QString fixed() const { return QStringLiteral("fixed"); }
};

// A subclass that refuses to copy one property.
class TestRecordPlus : public TestRecord {
    Q_GADGET
    QVR_MODEL(TestRecordPlus)
    Q_PROPERTY(QString note MEMBER note)
public:
    QString note;
    // Asked of the record being filled: copying a TestRecord into this class leaves count as it
    // was.
    bool propertyCouldCopy(const QString &name) const override { return name != QLatin1String("count"); }
};

// Unrelated to TestRecord, with a property of the same name.
class TestOther : public QVRBaseModel {
    Q_GADGET
    QVR_MODEL(TestOther)
    Q_PROPERTY(QString name MEMBER name)
public:
    QString name;
};

// Used by one test only, so that its metadata is first asked for there.
class TestFresh : public QVRJsonModel {
    Q_GADGET
    QVR_MODEL(TestFresh)
    Q_PROPERTY(QString name MEMBER name)
public:
    QString name;
};
