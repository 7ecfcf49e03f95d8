#pragma once

// Record classes used by the database tests.

#include "Database/datastorage/db/QVRDBProperty.h"
#include "Database/datastorage/db/QVRDBRecord.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QVariantMap>
#include <atomic>
#include <mutex>

// Text primary key and one property of each plain kind.
class DbNote : public QVRDBRecord {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(double score MEMBER score)
    Q_PROPERTY(qint64 bigValue MEMBER bigValue)
    Q_PROPERTY(bool flag MEMBER flag)
    Q_PROPERTY(QDateTime stamp MEMBER stamp)
    Q_PROPERTY(QStringList tags MEMBER tags)
public:
    QString getPrimaryKey() const override { return QStringLiteral("title"); }

    QString title;
    int count = 0;
    double score = 0;
    qint64 bigValue = 0;
    bool flag = false;
    QDateTime stamp;
    QStringList tags;
};

// A float column, as the message records keep durations and heights.
class DbMeasure : public QVRDBRecord {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(float seconds MEMBER seconds)
public:
    QString getPrimaryKey() const override { return QStringLiteral("name"); }

    QString name;
    float seconds = 0;
};

// Default primary key: the rowid.
class DbAutoRow : public QVRDBRecord {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(int amount MEMBER amount)
public:
    QString name;
    int amount = 0;
};

// Integer primary key handed out by SQLite when 0.
class DbIntKey : public QVRDBRecord {
    Q_GADGET
    Q_PROPERTY(int taskId MEMBER taskId)
    Q_PROPERTY(QString name MEMBER name)
public:
    QString getPrimaryKey() const override { return QStringLiteral("taskId"); }
    int taskId = 0;
    QString name;
};

// Image and data properties kept as files.
class DbFileRecord : public QVRDBRecord {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QImage photo MEMBER photo)
    Q_PROPERTY(QByteArray blob MEMBER blob)
public:
    QString getPrimaryKey() const override { return QStringLiteral("key"); }
    QVRDBMapper *getUsingQVRDBMapper() const override
    {
        return mapperForTest ? mapperForTest : QVRDBRecord::getUsingQVRDBMapper();
    }
    static inline QVRDBMapper *mapperForTest = nullptr;
    QString key;
    QImage photo;
    QByteArray blob;
};

// Colours, geometry and maps.
class DbShapes : public QVRDBRecord {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QColor colour MEMBER colour)
    Q_PROPERTY(QRectF frame MEMBER frame)
    Q_PROPERTY(QPointF origin MEMBER origin)
    Q_PROPERTY(QSizeF size MEMBER size)
    Q_PROPERTY(QVariantMap extra MEMBER extra)
    Q_PROPERTY(QVariant untyped MEMBER untyped)
    Q_PROPERTY(quint64 serial MEMBER serial)
public:
    QString getPrimaryKey() const override { return QStringLiteral("key"); }
    QString key;
    QColor colour;
    QRectF frame;
    QPointF origin;
    QSizeF size;
    QVariantMap extra;
    QVariant untyped;
    quint64 serial = 0;
};

// An identity-mapped record (as the application's record base is).
class DbEntity : public QVRDBRecord {
    Q_GADGET
    Q_PROPERTY(QString primaryKey MEMBER primaryKey)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(int value MEMBER value)
public:
    QString getPrimaryKey() const override { return QStringLiteral("primaryKey"); }
    bool isEntity() const override { return true; }
    QString entityPrimaryKey() const override { return QStringLiteral("primaryKey"); }
    QString primaryKey;
    QString name;
    int value = 0;
};

// Same, refilled from rows when live.
class DbRefreshingEntity : public DbEntity {
    Q_GADGET
public:
    bool updateMemoryCacheWhenLoadFromDb() const override { return true; }
};

// Two layouts of one table, for upgrades.
class DbLayoutV1 : public QVRDBRecord {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString a MEMBER a)
public:
    QString getTableName() const override { return tableNameForTest; }
    QString getPrimaryKey() const override { return QStringLiteral("key"); }
    int getTableVersion() const override { return 4089; }
    int tableUpdateForOldVersion(int, int) const override { return upgradeAnswer; }
    bool getAutoUpdateSqlColume() const override { return autoUpdate; }
    static inline QString tableNameForTest = QStringLiteral("Layout");
    static inline int upgradeAnswer = 4;
    static inline bool autoUpdate = true;
    QString key;
    QString a;
};

class DbLayoutV2 : public QVRDBRecord {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString a MEMBER a)
    Q_PROPERTY(QString b MEMBER b)
    Q_PROPERTY(int c MEMBER c)
public:
    QString getTableName() const override { return DbLayoutV1::tableNameForTest; }
    QString getPrimaryKey() const override { return QStringLiteral("key"); }
    int getTableVersion() const override { return 4090; }
    int tableUpdateForOldVersion(int, int) const override { return DbLayoutV1::upgradeAnswer; }
    bool getAutoUpdateSqlColume() const override { return DbLayoutV1::autoUpdate; }
    QString key;
    QString a;
    QString b;
    int c = 0;
};

// The newer layout of a class that drops columns its table lacks.
class DbNoAutoV2 : public QVRDBRecord {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString a MEMBER a)
    Q_PROPERTY(int c MEMBER c)
public:
    QString getTableName() const override { return DbLayoutV1::tableNameForTest; }
    QString getPrimaryKey() const override { return QStringLiteral("key"); }
    int getTableVersion() const override { return 4090; }
    bool getAutoUpdateSqlColume() const override { return false; }
    QString key;
    QString a;
    int c = 0;
};

// Some columns of the same table, its fields in another order.
class DbLayoutReordered : public QVRDBRecord {
    Q_GADGET
    Q_PROPERTY(int c MEMBER c)
    Q_PROPERTY(QString b MEMBER b)
    Q_PROPERTY(QString key MEMBER key)
public:
    QString getTableName() const override { return DbLayoutV1::tableNameForTest; }
    QString getPrimaryKey() const override { return QStringLiteral("key"); }
    int c = 0;
    QString b;
    QString key;
};

// A class without a table name.
class DbNameless : public QVRDBRecord {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
public:
    QString getTableName() const override { return QString(); }
    QString name;
};

// Column constraints and write hooks.
class DbConstrained : public QVRDBRecord {
    Q_GADGET
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(QString label MEMBER label)
public:
    QString getPrimaryKey() const override { return QStringLiteral("code"); }
    void columeAttributeWithProperty(QVRDBProperty &column) const override
    {
        if (column.sqlColumeName() == QLatin1String("label")) {
            column.length = 20;
            column.isNotNull = true;
            column.isUnique = true;
            column.checkValue = QStringLiteral("length(label) > 0");
        }
    }
    void dbWillInsert() override { ++willInsert; }
    void dbDidInserted(bool result) override { lastInsertResult = result ? 1 : 0; }
    void dbDidUpdated(bool result) override { lastUpdateResult = result ? 1 : 0; }
    static inline std::atomic<int> willInsert{0};
    static inline std::atomic<int> lastInsertResult{-1};
    static inline std::atomic<int> lastUpdateResult{-1};
    QString code;
    QString label;
};

// Column shaping: inheritance, refusal, mapping, user-calculated columns.
class DbParent : public QVRDBRecord {
    Q_GADGET
    Q_PROPERTY(QString inherited MEMBER inherited)
    Q_PROPERTY(QString shared MEMBER shared)
public:
    QString inherited;
    QString shared;
};

class DbChild : public DbParent {
    Q_GADGET
    Q_PROPERTY(QString own MEMBER own)
    Q_PROPERTY(int shared MEMBER sharedNumber)
    Q_PROPERTY(QString secret MEMBER secret)
    Q_PROPERTY(int rowid MEMBER fakeRowid)
public:
    bool couldInsertToDb(const QString &name) const override { return name != QLatin1String("secret"); }
    bool isContainParent() const override { return containParent; }
    static inline bool containParent = true;
    QString own;
    int sharedNumber = 0;
    QString secret;
    int fakeRowid = 0;
};

class DbMapped : public QVRDBRecord {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString name MEMBER name)
public:
    QString getPrimaryKey() const override { return QStringLiteral("key"); }
    QList<QPair<QString, QString>> getTableMapping() const override
    {
        return {{QStringLiteral("key"), QStringLiteral("QVRDBInherit")},
                {QStringLiteral("c_name"), QStringLiteral("name")},
                {QStringLiteral("calc"), QStringLiteral("QVRDBUserCalculate")}};
    }
    QVariant userGetValueForModel(const QVRDBProperty &column) const override
    {
        if (column.sqlColumeName() == QLatin1String("calc"))
            return QVariant(name.toUpper());
        return QVRDBRecord::userGetValueForModel(column);
    }
    void userSetValueForModel(const QVRDBProperty &column, const QString &value) override
    {
        if (column.sqlColumeName() == QLatin1String("calc"))
            calculated = value;
    }
    QString key;
    QString name;
    QString calculated;  // not a property
};

// A key column the record works out itself; counts how often it is asked.
class DbCalcKey : public QVRDBRecord {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
public:
    QString getPrimaryKey() const override { return QStringLiteral("key"); }
    QList<QPair<QString, QString>> getTableMapping() const override
    {
        return {{QStringLiteral("key"), QStringLiteral("QVRDBUserCalculate")},
                {QStringLiteral("name"), QStringLiteral("QVRDBInherit")}};
    }
    QVariant userGetValueForModel(const QVRDBProperty &column) const override
    {
        if (column.sqlColumeName() != QLatin1String("key"))
            return QVRDBRecord::userGetValueForModel(column);
        ++asked;
        return name.isEmpty() ? QVariant() : QVariant(QStringLiteral("k-") + name);
    }
    void userSetValueForModel(const QVRDBProperty &, const QString &) override {}
    QString name;
    mutable int asked = 0;
};

// Two key columns.
class DbUnionKey : public QVRDBRecord {
    Q_GADGET
    Q_PROPERTY(QString mid MEMBER mid)
    Q_PROPERTY(QString coId MEMBER coId)
    Q_PROPERTY(QString name MEMBER name)
public:
    QStringList getPrimaryKeyUnionArray() const override { return {QStringLiteral("mid"), QStringLiteral("coId")}; }
    QString mid;
    QString coId;
    QString name;
};
