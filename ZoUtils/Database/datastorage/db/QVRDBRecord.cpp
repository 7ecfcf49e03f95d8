/*
 * Moves a record's fields between the object and its table columns. On the way out, modelGetValue
 * reads a property through the meta-object and turns it into column text, writing image and byte
 * data to a file and answering the file's name. On the way back, modelSetValue parses that text by
 * the column's value kind, so the two methods have to agree on each format. Property access
 * depends on metaObject() finding the registered class of the object. saveToDB and deleteToDB hand
 * the record to that same class object.
 */
#include "QVRDBRecord.h"

#include "QVRDBMapper.h"
#include "QVRDBProperty.h"
#include "QVRDBUtils.h"
#include "QVRRecordClass.h"
#include "Foundation/QVREntityOperationProtocol.h"
#include "Foundation/QVRJsonModel.h"
#include "foundation/Log.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonArray>
#include <QLocale>
#include <QRandomGenerator>
#include <QRectF>
#include <QRegularExpression>
#include <QSaveFile>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

QVRDBRecord::~QVRDBRecord() = default;

const QMetaObject *QVRDBRecord::metaObject() const
{
    // The lookup goes by the object itself, so a call through a base pointer still finds the
    // derived class. An unregistered class falls back to the base meta-object, which declares no
    // properties, so lookups by name then find nothing.
    const QVRRecordClass *cls = QVRRecordClass::forRecord(*this);
    return cls ? cls->metaObject() : &staticMetaObject;
}

QString QVRDBRecord::className() const
{
    // The class object keeps the name: every search asks it for the table.
    if (const QVRRecordClass *cls = QVRRecordClass::forRecord(*this))
        return cls->className();
    // Not registered: the C++ name of the dynamic type, for log lines.
    int status = 0;
    // The demangled name is allocated with malloc and is null on failure. It therefore has to be
    // copied into a QString first and then released with free, which accepts null.
    char *demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    const QString name = status == 0 && demangled ? QString::fromLatin1(demangled)
                                                      : QString::fromLatin1(staticMetaObject.className());
    std::free(demangled);
    return name;
}

// ---- hooks: defaults ----

QVRDBMapper *QVRDBRecord::getUsingQVRDBMapper() const
{
    return QVRDBMapper::sharedDBHelper();
}

QString QVRDBRecord::getTableName() const
{
    return className();
}

QString QVRDBRecord::getPrimaryKey() const
{
    // The same name that modelGetValue and modelSetValue tie to rowid_, so the default key needs
    // no declared property.
    return QStringLiteral("rowid");
}

QStringList QVRDBRecord::getPrimaryKeyUnionArray() const
{
    return {};
}

int QVRDBRecord::getTableVersion() const
{
    return 1;
}

int QVRDBRecord::tableUpdateForOldVersion(int, int) const
{
    return 4;
}

bool QVRDBRecord::getAutoUpdateSqlColume() const
{
    return true;
}

bool QVRDBRecord::couldInsertToDb(const QString &) const
{
    return true;
}

bool QVRDBRecord::isContainParent() const
{
    return true;
}

QList<QPair<QString, QString>> QVRDBRecord::getTableMapping() const
{
    return {};
}

void QVRDBRecord::columeAttributeWithProperty(QVRDBProperty &) const {}

bool QVRDBRecord::updateMemoryCacheWhenLoadFromDb() const
{
    return false;
}

QVariant QVRDBRecord::userGetValueForModel(const QVRDBProperty &) const
{
    return QVariant(QString(QLatin1String("")));
}

void QVRDBRecord::userSetValueForModel(const QVRDBProperty &, const QString &) {}

void QVRDBRecord::dbWillInsert() {}
void QVRDBRecord::dbDidInserted(bool) {}
void QVRDBRecord::dbWillUpdate() {}
void QVRDBRecord::dbDidUpdated(bool) {}
void QVRDBRecord::dbWillDelete() {}
void QVRDBRecord::dbDidIDeleted(bool) {}

bool QVRDBRecord::isEntity() const
{
    // A cross cast: the protocol is no base of this class, so the cast succeeds just for objects
    // whose own class adopts it too.
    return dynamic_cast<const QVREntityOperationProtocol *>(this) != nullptr;
}

QString QVRDBRecord::entityPrimaryKey() const
{
    const auto *entity = dynamic_cast<const QVREntityOperationProtocol *>(this);
    return entity ? entity->primaryKey() : QString();
}

void QVRDBRecord::copyData(const QVRDBRecord &other)
{
    // The protocol's own copy wins when the target adopts it and the source is a JSON model.
    // Otherwise the properties are copied one by one below.
    auto *entity = dynamic_cast<QVREntityOperationProtocol *>(this);
    const auto *model = dynamic_cast<const QVRJsonModel *>(&other);
    if (entity && model) {
        entity->copyData(*model);
        return;
    }
    const QMetaObject *mine = metaObject();
    const QMetaObject *theirs = other.metaObject();
    // inherits() is also true for the same class. Two siblings share just a base and are left
    // untouched, even where their property names match.
    if (!mine->inherits(theirs) && !theirs->inherits(mine))
        return;
    void *target = gadget();
    const void *source = other.gadget();
    // Walks the source's properties and finds each by name in the target, because indexes may
    // differ between the classes. A property that the target lacks or cannot write is skipped.
    // rowid_ and updateHash_ are plain members outside the meta-object, so the target keeps its
    // own.
    for (int i = 0; i < theirs->propertyCount(); ++i) {
        const QMetaProperty from = theirs->property(i);
        const int at = mine->indexOfProperty(from.name());
        if (at < 0 || !mine->property(at).isWritable())
            continue;
        mine->property(at).writeOnGadget(target, from.readOnGadget(source));
    }
}

// ---- property access ----

QVariant QVRDBRecord::valueForProperty(const QString &propertyName) const
{
    // An unknown name gives an invalid QVariant, which a caller can tell from a property that
    // holds an empty value.
    const QMetaObject *mo = metaObject();
    const int at = mo->indexOfProperty(propertyName.toLatin1().constData());
    if (at < 0)
        return QVariant();
    return mo->property(at).readOnGadget(gadget());
}

bool QVRDBRecord::setValueForProperty(const QString &propertyName, const QVariant &value)
{
    const QMetaObject *mo = metaObject();
    const int at = mo->indexOfProperty(propertyName.toLatin1().constData());
    if (at < 0)
        return false;
    // False also when the value cannot be converted to the property's type.
    return mo->property(at).writeOnGadget(gadget(), value);
}

// ---- files of image and data properties ----

static QString recordFilePath(const QString &folder, const QString &className, const QString &name)
{
    // Checked before the folder is asked for, so a refused name creates no directory. For example
    // "../a" is refused for its slash, and an empty name gives a null path, which isFileExists
    // then reports as missing.
    if (!QVRDBUtils::isSafeFileName(name) || !QVRDBUtils::isSafeFileName(className))
        return QString();
    return QDir(QVRDBUtils::getDirectoryForDocuments(folder + QLatin1Char('/') + className)).filePath(name);
}

QString QVRDBRecord::getDBImagePathWithName(const QString &name) const
{
    return recordFilePath(QStringLiteral("dbimg"), className(), name);
}

QString QVRDBRecord::getDBDataPathWithName(const QString &name) const
{
    return recordFilePath(QStringLiteral("dbdata"), className(), name);
}

// A new file name that no other file of the folder has: the name is
// reserved by creating the file exclusively before its content is written.
static QString reserveFileName(const QString &prefix, const std::function<QString(const QString &)> &pathFor,
                               QString *path)
{
    // NewOnly makes the open fail when the file already exists, so two writers cannot reserve the
    // same name. A clash just leads to another attempt, at most 32 in all.
    for (int attempt = 0; attempt < 32; ++attempt) {
        // Prefix, milliseconds and a random number are joined without separators: "img", 1000 and
        // 42 give "img100042".
        const QString name = prefix + QString::number(QDateTime::currentMSecsSinceEpoch())
                             + QString::number(QRandomGenerator::global()->generate());
        const QString candidate = pathFor(name);
        // An empty path means the name was refused. The next attempt would differ only in its
        // digits, so there is no point in going on.
        if (candidate.isEmpty())
            return QString();
        QFile file(candidate);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            file.close();
            *path = candidate;
            return name;
        }
        if (!file.exists())
            break;  // cannot create files there at all
    }
    return QString();
}

// Reserves a name, then lets the callback fill the file. An empty result means that no file could
// be reserved; the callback has not run then.
static QString writeRecordFile(const QString &prefix, const std::function<QString(const QString &)> &pathFor,
                               const std::function<bool(QIODevice *)> &write)
{
    QString path;
    const QString name = reserveFileName(prefix, pathFor, &path);
    if (name.isEmpty()) {
        Log::warning(QStringLiteral("Could not create a record file with prefix %1").arg(prefix));
        return QString();
    }
    // QSaveFile writes to a temporary file and replaces the reserved one at commit(). A reader
    // sees either the empty reserved file or the full content. If open, write or commit fails, the
    // empty file stays and keeps the name taken.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !write(&file) || !file.commit())
        Log::warning(QStringLiteral("Could not write the record file %1").arg(name));
    // The column holds the name even when the write failed; reading finds no
    // valid content then.
    return name;
}

// ---- values ----

static QString numberText(double value)
{
    // Shortest text that reads back as the same double: 0.1 gives "0.1". A float is widened first,
    // so 0.1f gives "0.10000000149011612".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

static QString jsonText(const QVariant &value, bool isArray)
{
    // The caller names the shape, since an array and an object need different conversions. A value
    // that is not a list or map converts to an empty one and is stored as "[]" or "{}".
    const QJsonDocument doc = isArray ? QJsonDocument(QJsonArray::fromVariantList(value.toList()))
                                      : QJsonDocument(QJsonObject::fromVariantMap(value.toMap()));
    return QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
}

QVariant QVRDBRecord::modelGetValue(const QVRDBProperty &column) const
{
    // Columns without a bound property: "rowid" comes from the member, others are looked up by
    // name and give no value when the class has no such property.
    if (!column.metaProperty.isValid()) {
        if (column.propertyName() == QLatin1String("rowid"))
            return QVariant(QString::number(rowid_));
        return valueForProperty(column.propertyName());
    }
    const QVariant value = column.metaProperty.readOnGadget(gadget());
    if (!value.isValid())
        return QVariant();
    // Chosen by the value's real type, while modelSetValue chooses by the column's kind. A format
    // changed here has to stay readable by the matching kind there.
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return value;
    case QMetaType::Bool:
        return QVariant(value.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QVariant(QString::number(value.toLongLong()));
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QVariant(QString::number(value.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return QVariant(numberText(value.toDouble()));
    case QMetaType::QDateTime: {
        // An empty text from the formatter is passed on as no value, so the column does not get an
        // empty string for a date.
        const QString text = QVRDBUtils::stringWithDate(value.toDateTime());
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case QMetaType::QColor: {
        const QColor colour = value.value<QColor>();
        if (!colour.isValid())
            return QVariant();
        // Converted first because a colour may be held in another model such as HSV. Opaque red
        // becomes "1.000,0.000,0.000,1.000", in the order red, green, blue, alpha.
        const QColor rgb = colour.toRgb();
        return QVariant(QString::asprintf("%.3f,%.3f,%.3f,%.3f", rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()));
    }
    case QMetaType::QRect:
    case QMetaType::QRectF: {
        const QRectF r = value.toRectF();
        // Origin 0, 0 with size 320 x 480 gives "{{0, 0}, {320, 480}}". Reading collects just the
        // four numbers, so their order matters and the braces do not.
        return QVariant(QStringLiteral("{{%1, %2}, {%3, %4}}")
                            .arg(numberText(r.x()), numberText(r.y()), numberText(r.width()), numberText(r.height())));
    }
    case QMetaType::QPoint:
    case QMetaType::QPointF: {
        const QPointF p = value.toPointF();
        return QVariant(QStringLiteral("{%1, %2}").arg(numberText(p.x()), numberText(p.y())));
    }
    case QMetaType::QSize:
    case QMetaType::QSizeF: {
        const QSizeF s = value.toSizeF();
        return QVariant(QStringLiteral("{%1, %2}").arg(numberText(s.width()), numberText(s.height())));
    }
    case QMetaType::QImage: {
        const QImage image = value.value<QImage>();
        if (image.isNull())
            return QVariant();
        // Each call with an image writes a new file, so this const method changes the disk, and
        // two calls leave two files. The format is passed explicitly because the file name has no
        // suffix to derive it from. JPG keeps no transparency.
        const QString name = writeRecordFile(
            QStringLiteral("img"), [this](const QString &n) { return getDBImagePathWithName(n); },
            [&image](QIODevice *device) { return image.save(device, "JPG", 100); });
        return name.isEmpty() ? QVariant() : QVariant(name);
    }
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        // Null means no value, but an empty array that is not null still gets a file, of zero
        // bytes.
        if (data.isNull())
            return QVariant();
        // As with images, each call makes a new file. A short write counts as failure, and the
        // file is then not committed.
        const QString name = writeRecordFile(
            QStringLiteral("data"), [this](const QString &n) { return getDBDataPathWithName(n); },
            [&data](QIODevice *device) { return device->write(data) == data.size(); });
        return name.isEmpty() ? QVariant() : QVariant(name);
    }
    default:
        break;
    }
    // Lists and maps have no case above, so the column's kind decides here. A type that matches
    // neither is returned as it is.
    if (column.valueKind() == QVRDBProperty::KindArray)
        return QVariant(jsonText(value, true));
    if (column.valueKind() == QVRDBProperty::KindDictionary)
        return QVariant(jsonText(value, false));
    return value;
}

static QList<double> numbersIn(const QString &text)
{
    // Accepts signs, decimals without a leading digit and exponents: "{{1, -2.5}, {3e2, .5}}"
    // gives 1, -2.5, 300 and 0.5. Words such as "nan" are not matched, so the count comes out
    // short and the caller drops the text.
    static const QRegularExpression number(QStringLiteral("[-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?"));
    QList<double> numbers;
    auto it = number.globalMatch(text);
    while (it.hasNext())
        numbers.append(it.next().captured().toDouble());
    return numbers;
}

void QVRDBRecord::modelSetValue(const QVRDBProperty &column, const QString &value)
{
    const QString &name = column.propertyName();
    // Without a bound property just "rowid" has a place to go. Text that is no number sets it to
    // 0, the value of a new record.
    if (!column.metaProperty.isValid()) {
        if (name == QLatin1String("rowid"))
            rowid_ = value.toInt();
        return;
    }
    static const QStringList reserved = {QStringLiteral("description"), QStringLiteral("hash"),
                                         QStringLiteral("superclass"), QStringLiteral("debugDescription")};
    // Columns with these names, and properties that cannot be written, keep the record's present
    // value.
    if (reserved.contains(name) || !column.metaProperty.isWritable())
        return;
    const QMetaProperty &property = column.metaProperty;
    QVariant converted;
    switch (column.valueKind()) {
    case QVRDBProperty::KindInteger: {
        bool ok = false;
        qint64 number = value.trimmed().toLongLong(&ok);
        // Falls back to a decimal reading, cut towards zero: "3.7" gives 3 and "1e3" gives 1000.
        // Empty or NULL text gives 0.
        if (!ok)
            number = qint64(value.trimmed().toDouble());
        converted = QVariant(int(number));
        break;
    }
    case QVRDBProperty::KindFloat:
        converted = QVariant(value.trimmed().toDouble());
        break;
    case QVRDBProperty::KindDate:
        converted = QVariant(QVRDBUtils::dateWithString(value));
        break;
    case QVRDBProperty::KindColor: {
        const QStringList parts = value.split(QLatin1Char(','));
        // Text without exactly four parts, NULL included, leaves the property as it was. Rect,
        // point and size do the same when the count of numbers is wrong, whereas the other kinds
        // overwrite the property even for NULL.
        if (parts.size() != 4)
            return;
        converted = QVariant::fromValue(QColor::fromRgbF(float(parts[0].toDouble()), float(parts[1].toDouble()),
                                                         float(parts[2].toDouble()), float(parts[3].toDouble())));
        break;
    }
    case QVRDBProperty::KindRect: {
        const QList<double> n = numbersIn(value);
        if (n.size() != 4)
            return;
        converted = QVariant(QRectF(n[0], n[1], n[2], n[3]));
        break;
    }
    case QVRDBProperty::KindPoint: {
        const QList<double> n = numbersIn(value);
        if (n.size() != 2)
            return;
        converted = QVariant(QPointF(n[0], n[1]));
        break;
    }
    case QVRDBProperty::KindSize: {
        const QList<double> n = numbersIn(value);
        if (n.size() != 2)
            return;
        converted = QVariant(QSizeF(n[0], n[1]));
        break;
    }
    case QVRDBProperty::KindImage: {
        // A refused name or a missing file gives a null image, so the property is cleared and does
        // not keep an earlier picture.
        const QString path = getDBImagePathWithName(value);
        converted = QVariant::fromValue(QVRDBUtils::isFileExists(path) ? QImage(path) : QImage());
        break;
    }
    case QVRDBProperty::KindData: {
        // Stays null when the file is missing or cannot be opened, and the property is then set to
        // that null array.
        QByteArray data;
        const QString path = getDBDataPathWithName(value);
        QFile file(path);
        if (QVRDBUtils::isFileExists(path) && file.open(QIODevice::ReadOnly))
            data = file.readAll();
        converted = QVariant(data);
        break;
    }
    case QVRDBProperty::KindArray:
    case QVRDBProperty::KindDictionary: {
        // Text that does not parse, or parses to the other shape, becomes an empty list or map.
        const QJsonDocument doc = QJsonDocument::fromJson(value.toUtf8());
        if (column.valueKind() == QVRDBProperty::KindArray)
            converted = QVariant(doc.isArray() ? doc.array().toVariantList() : QVariantList());
        else
            converted = QVariant(doc.isObject() ? doc.object().toVariantMap() : QVariantMap());
        break;
    }
    case QVRDBProperty::KindText:
        converted = QVariant(value);
        break;
    }
    // The cases above produce one general type per kind, such as QRectF or double, and the
    // property may be a QRect or float. The value is converted here to the exact type. A QVariant
    // property takes it unchanged.
    const QMetaType target = property.metaType();
    if (converted.metaType() != target && target.id() != QMetaType::QVariant) {
        if (!converted.convert(target))
            converted = QVariant(target);  // no text: numbers 0, objects empty
    }
    property.writeOnGadget(gadget(), converted);
}

// ---- instance-side storage ----

void QVRDBRecord::saveToDB()
{
    // lock() gives null when no shared pointer owns the record, where shared_from_this() would
    // throw. The pointer also keeps the record alive until the call returns.
    QVRRecordPtr self = weak_from_this().lock();
    const QVRRecordClass *cls = QVRRecordClass::forRecord(*this);
    if (!self || !cls) {
        Log::warning(QStringLiteral("saveToDB: %1 is not held by a shared pointer or not registered").arg(className()));
        return;
    }
    cls->insertToDB(self);
}

void QVRDBRecord::deleteToDB()
{
    // Needs the same two things as saveToDB: an owning shared pointer and a registered class.
    // Without either it logs and deletes nothing.
    QVRRecordPtr self = weak_from_this().lock();
    const QVRRecordClass *cls = QVRRecordClass::forRecord(*this);
    if (!self || !cls) {
        Log::warning(QStringLiteral("deleteToDB: %1 is not held by a shared pointer or not registered").arg(className()));
        return;
    }
    cls->deleteToDB(self);
}
