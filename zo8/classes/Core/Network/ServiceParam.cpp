/*
 * Builds one server request and decides whether two requests count as the same. Constructors and
 * factories stamp the time and fill member, company and code; put() and the putFilePath()
 * overloads then collect pairs and file parts, and getParams() merges the separate fields into the
 * pairs. Writes to the pairs after construction go through onMain() and take m_lock inside the
 * block. The accessors take the same lock on the calling thread, so code already holding it must
 * use the members directly.
 */
#include "ServiceParam.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Foundation/NSStrUtil.h"
#include "Foundation/QVRFoundationString.h"

#include "foundation/Dispatch.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMimeDatabase>

QVR_MODEL_DEFINE(ServiceParam)

namespace {

// Pairs and file parts change only on the main thread.
void onMain(const DispatchBlock &block)
{
    // Handing a block to the main thread from the main thread itself would wait forever, so there
    // it runs at once. Callers lock m_lock inside the block, not around it; a worker holding the
    // lock while waiting here could block a main thread that wants the same lock.
    if (isMainThread())
        block();
    else
        dispatchMainSync(block);
}

qint64 nowMs()
{
    // The clock is cut to whole seconds before scaling, so times are multiples of 1000. A request
    // made at 10.9 s gets 10000 and one at 11.1 s gets 11000, which isEqual() still accepts as
    // 1000 apart; one made at 12.0 s gets 12000 and is too late.
    return QDateTime::currentSecsSinceEpoch() * 1000;
}

// The file kind the server expects for a MIME type.
int fileTypeFromMime(const QString &mime)
{
    if (mime.isEmpty())
        return 4;
    // Matches by substring, so "image/png" gives 1 and "audio/amr" gives 2, while "audio/mpeg",
    // like an empty type, ends at 4.
    if (mime.contains(QLatin1String("image")))
        return 1;
    if (mime.contains(QLatin1String("video")))
        return 3;
    if (mime.contains(QLatin1String("amr")))
        return 2;
    return 4;
}

qint64 leadingInteger(const QVariant &value)
{
    return QVRFoundationString::integerValue(value);
}

QString textOf(const QVariant &value)
{
    // A missing value becomes a null string, which getParams() treats as unset and leaves out.
    if (!value.isValid() || value.isNull())
        return QString();
    return value.toString();
}

}  // namespace

ServiceParam::ServiceParam()
{
    init();
}

ServiceParam::ServiceParam(const ServiceParam &other)
    : BaseData(other)
{
    // Only the source needs locking, as no other thread can know the new object yet. The time is
    // copied rather than taken afresh, and the file parts are shared pointers, so both requests
    // refer to the same PelmoFileParam objects.
    std::lock_guard lock(other.m_lock);
    m_time = other.m_time;
    m_params = other.m_params;
    m_fileParams = other.m_fileParams;
    m_globalUnique = other.m_globalUnique;
    m_mCoId = other.m_mCoId;
    m_itype = other.m_itype;
    m_prevId = other.m_prevId;
    m_nextId = other.m_nextId;
    m_size = other.m_size;
}

ServiceParam &ServiceParam::operator=(const ServiceParam &other)
{
    // Must come before the lock: on self-assignment both arguments would be the same mutex, which
    // cannot be locked twice.
    if (this == &other)
        return *this;
    BaseData::operator=(other);
    // Takes both locks together without risk of deadlock when two threads assign a pair of
    // requests in opposite directions.
    std::scoped_lock lock(m_lock, other.m_lock);
    m_time = other.m_time;
    m_params = other.m_params;
    m_fileParams = other.m_fileParams;
    m_globalUnique = other.m_globalUnique;
    m_mCoId = other.m_mCoId;
    m_itype = other.m_itype;
    m_prevId = other.m_prevId;
    m_nextId = other.m_nextId;
    m_size = other.m_size;
    return *this;
}

ServiceParam::~ServiceParam() = default;

void ServiceParam::init()
{
    m_time = nowMs();
}

bool ServiceParam::companyCounts(const QString &coId)
{
    // An id that reads as 0 is not stored by the constructors and factories, so m_mCoId stays null
    // and no "mCoId" pair is added. setMCoId() does not apply this test.
    return leadingInteger(coId) != 0;
}

ServiceParam::ServiceParam(qint64 itype)
{
    init();
    // The password login goes out without a member id.
    if (itype != 202)
        mid = PelmoMainModuleProtocol::currentMid();
    m_itype = itype;
}

ServiceParam::ServiceParam(qint64 itype, const QString &coId)
{
    init();
    mid = PelmoMainModuleProtocol::currentMid();
    if (companyCounts(coId))
        m_mCoId = coId;
    m_itype = itype;
}

std::shared_ptr<ServiceParam> ServiceParam::param(qint64 itype)
{
    // Starts from the default constructor, so the member id is filled in for every code here, 202
    // included.
    auto p = std::make_shared<ServiceParam>();
    p->m_itype = itype;
    p->mid = PelmoMainModuleProtocol::currentMid();
    return p;
}

std::shared_ptr<ServiceParam> ServiceParam::param(qint64 itype, const QString &coId)
{
    auto p = param(itype);
    if (companyCounts(coId))
        p->m_mCoId = coId;
    return p;
}

std::shared_ptr<ServiceParam> ServiceParam::initWithParams(const QVariantMap &params)
{
    auto p = std::make_shared<ServiceParam>();
    // An empty map gives a request that carries nothing but its creation time.
    if (params.isEmpty())
        return p;
    p->mid = textOf(params.value(QStringLiteral("mid")));
    p->m_mCoId = textOf(params.value(QStringLiteral("mCoId")));
    p->m_prevId = params.value(QStringLiteral("prevId"));
    p->m_nextId = params.value(QStringLiteral("nextId"));
    p->m_size = params.value(QStringLiteral("size"));
    p->m_itype = leadingInteger(params.value(QStringLiteral("itype")));
    // The keys held in fields are taken out of the pairs, as getParams() adds them again from the
    // fields. Other keys stay, so an earlier "fileType" survives, while "version" and "s" are
    // overwritten at the next getParams(). The time is that of the rebuild.
    QVariantMap pairs = params;
    for (const char *key : {"mid", "mCoId", "prevId", "nextId", "size", "itype"})
        pairs.remove(QLatin1String(key));
    onMain([&] {
        std::lock_guard lock(p->m_lock);
        p->m_params = pairs;
    });
    return p;
}

void ServiceParam::put(const QString &key, const QVariant &value)
{
    if (!NSStrUtil::notEmptyOrNull(key))
        return;
    if (!value.isValid() || value.isNull())
        return;
    // Only the empty text is dropped; 0, false and a text of spaces are kept. A dropped value does
    // not erase an earlier one under the same key.
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return;
    onMain([&] {
        std::lock_guard lock(m_lock);
        m_params.insert(key, value);
    });
}

void ServiceParam::putFilePath(const QString &filePath, const QString &key)
{
    if (!NSStrUtil::notEmptyOrNull(filePath) || !NSStrUtil::notEmptyOrNull(key))
        return;
    auto part = std::make_shared<PelmoFileParam>();
    part->filePath = filePath;
    putFilePart(part, key);
}

void ServiceParam::putFilePath(const QString &filePath, const QString &fileName, const QString &fileMime,
                               const QString &key)
{
    if (!NSStrUtil::notEmptyOrNull(filePath) || !NSStrUtil::notEmptyOrNull(key))
        return;
    auto part = std::make_shared<PelmoFileParam>();
    part->filePath = filePath;
    part->fileName = fileName;
    part->fileMime = fileMime;
    part->fileKey = key;
    putFilePart(part, key);
}

void ServiceParam::putFilePart(const std::shared_ptr<PelmoFileParam> &part, const QString &key)
{
    // The kind of the file itself decides "fileType", never the caller's MIME type.
    QString mime;
    // Looks at the file name's extension, not the content. A path that does not exist leaves the
    // type empty, which becomes kind 4.
    if (QFileInfo::exists(part->filePath))
        mime = QMimeDatabase().mimeTypeForFile(part->filePath, QMimeDatabase::MatchExtension).name();
    onMain([&] {
        std::lock_guard lock(m_lock);
        m_fileParams.insert(key, part);
        // The first kind stays: after photo.jpg sets "1", adding clip.mp4 leaves it at "1". A
        // "fileType" filed earlier through put() also wins. The test and the insert share one
        // lock, so no other write falls between them.
        if (!m_params.contains(QStringLiteral("fileType")))
            m_params.insert(QStringLiteral("fileType"), QString::number(fileTypeFromMime(mime)));
    });
}

QVariantMap ServiceParam::getParams()
{
    QVariantMap out;
    const QString member = mid;
    onMain([&] {
        std::lock_guard lock(m_lock);
        // Replaces whatever put() filed under these names, so the code in the field wins over an
        // "itype" pair. The merged pairs stay in m_params and therefore count in later isEqual()
        // calls.
        m_params.insert(QStringLiteral("itype"), m_itype);
        m_params.insert(QStringLiteral("version"), QString::fromLatin1(kVersion));
        m_params.insert(QStringLiteral("s"), QStringLiteral("2"));
        // An unset field adds nothing and also removes nothing: a pair already stored under its
        // key remains.
        if (!member.isNull())
            m_params.insert(QStringLiteral("mid"), member);
        if (!m_mCoId.isNull())
            m_params.insert(QStringLiteral("mCoId"), m_mCoId);
        if (m_prevId.isValid())
            m_params.insert(QStringLiteral("prevId"), m_prevId);
        if (m_nextId.isValid())
            m_params.insert(QStringLiteral("nextId"), m_nextId);
        if (m_size.isValid())
            m_params.insert(QStringLiteral("size"), m_size);
        out = m_params;
    });
    return out;
}

QVariantMap ServiceParam::params() const
{
    // Answers a snapshot under the lock, without a hand-over to the main thread. The field pairs
    // are in it only once getParams() has run or if they were filed by hand.
    std::lock_guard lock(m_lock);
    return m_params;
}

ServiceParam::FileParams ServiceParam::fileParams() const
{
    std::lock_guard lock(m_lock);
    return m_fileParams;
}

qint64 ServiceParam::time() const
{
    std::lock_guard lock(m_lock);
    return m_time;
}

void ServiceParam::setTime(qint64 time)
{
    std::lock_guard lock(m_lock);
    m_time = time;
}

QString ServiceParam::signedKey() const
{
    std::lock_guard lock(m_lock);
    return m_signedKey;
}

QString ServiceParam::signedMid() const
{
    std::lock_guard lock(m_lock);
    return m_signedMid;
}

void ServiceParam::setSignedWith(const QString &key, const QString &mid)
{
    std::lock_guard lock(m_lock);
    m_signedKey = key;
    m_signedMid = mid;
}

bool ServiceParam::globalUnique() const
{
    std::lock_guard lock(m_lock);
    return m_globalUnique;
}

void ServiceParam::setGlobalUnique(bool unique)
{
    std::lock_guard lock(m_lock);
    m_globalUnique = unique;
}

QString ServiceParam::mCoId() const
{
    std::lock_guard lock(m_lock);
    return m_mCoId;
}

void ServiceParam::setMCoId(const QString &coId)
{
    std::lock_guard lock(m_lock);
    m_mCoId = coId;
}

qint64 ServiceParam::itype() const
{
    std::lock_guard lock(m_lock);
    return m_itype;
}

void ServiceParam::setItype(qint64 itype)
{
    std::lock_guard lock(m_lock);
    m_itype = itype;
}

QVariant ServiceParam::prevId() const
{
    std::lock_guard lock(m_lock);
    return m_prevId;
}

void ServiceParam::setPrevId(const QVariant &value)
{
    std::lock_guard lock(m_lock);
    m_prevId = value;
}

QVariant ServiceParam::nextId() const
{
    std::lock_guard lock(m_lock);
    return m_nextId;
}

void ServiceParam::setNextId(const QVariant &value)
{
    std::lock_guard lock(m_lock);
    m_nextId = value;
}

QVariant ServiceParam::size() const
{
    std::lock_guard lock(m_lock);
    return m_size;
}

void ServiceParam::setSize(const QVariant &value)
{
    std::lock_guard lock(m_lock);
    m_size = value;
}

QString ServiceParam::description() const
{
    std::lock_guard lock(m_lock);
    return QStringLiteral("itype:%1  coId:%2").arg(m_itype).arg(m_mCoId.isNull() ? QStringLiteral("(null)") : m_mCoId);
}

bool ServiceParam::isEqual(const QVRJsonModel &other) const
{
    const auto *b = dynamic_cast<const ServiceParam *>(&other);
    // The other object must be of this object's class or derived from it.
    if (!b || !other.metaObject()->inherits(metaObject()))
        return false;
    // Besides saving work, this keeps the lock below from being given the same mutex twice.
    if (b == this)
        return true;
    // A field unset on either side matches anything: company "57" equals an unset one, but not
    // "58". Equality therefore does not carry over from one pair of requests to the next, and the
    // result is no basis for hashing or sorting.
    auto bothSetText = [](const QString &x, const QString &y) { return x.isNull() || y.isNull() || x == y; };
    auto bothSetNumber = [](const QVariant &x, const QVariant &y) {
        // Compares paging values by their whole number, so the number 20 and the text "20" agree.
        return !x.isValid() || !y.isValid() || leadingInteger(x) == leadingInteger(y);
    };
    if (!bothSetText(mid, b->mid))
        return false;
    std::scoped_lock lock(m_lock, b->m_lock);
    if (!bothSetText(m_mCoId, b->m_mCoId) || m_itype != b->m_itype)
        return false;
    if (!bothSetNumber(m_prevId, b->m_prevId) || !bothSetNumber(m_nextId, b->m_nextId)
        || !bothSetNumber(m_size, b->m_size))
        return false;
    if (m_params != b->m_params || m_fileParams != b->m_fileParams)
        return false;
    if (m_globalUnique && b->m_globalUnique)
        return true;
    // The limit is inclusive, and with times in whole seconds it accepts the same or the
    // neighbouring second.
    return qAbs(m_time - b->m_time) <= 1000;
}
