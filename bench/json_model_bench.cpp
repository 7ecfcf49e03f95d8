// Filling records from parsed JSON through the meta-object path of the model
// base, against hand-written code filling the same fields, in one run. The
// ratio of the two is printed at the end (goal: at most 3x).

#include "BenchMain.h"

#include "Foundation/QVRBaseModel.h"
#include "Foundation/QVRJSONDeserializingString.h"

#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// Carries twenty fields in four shapes (text, whole numbers, reals, flags). A new field has to be
// added as a property, as a member, in the input of makeInput and in the key table and calls of
// fillByHand. Otherwise the two fills do different work, and main's comparison notices only if the
// values differ.
class BenchRecord : public QVRBaseModel {
    Q_GADGET
    QVR_MODEL(BenchRecord)
    Q_PROPERTY(QString objectId MEMBER objectId)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString content MEMBER content)
    Q_PROPERTY(QString creator MEMBER creator)
    Q_PROPERTY(QString coId MEMBER coId)
    Q_PROPERTY(QString mobile MEMBER mobile)
    Q_PROPERTY(QString address MEMBER address)
    Q_PROPERTY(qint64 createTime MEMBER createTime)
    Q_PROPERTY(qint64 updateTime MEMBER updateTime)
    Q_PROPERTY(qint64 taskId MEMBER taskId)
    Q_PROPERTY(quint64 transportId MEMBER transportId)
    Q_PROPERTY(int status MEMBER status)
    Q_PROPERTY(int priority MEMBER priority)
    Q_PROPERTY(int unread MEMBER unread)
    Q_PROPERTY(int kind MEMBER kind)
    Q_PROPERTY(double progress MEMBER progress)
    Q_PROPERTY(double amount MEMBER amount)
    Q_PROPERTY(bool finished MEMBER finished)
    Q_PROPERTY(bool top MEMBER top)
public:
    // The members start empty or zero because the hand-written helpers leave a member untouched
    // when its key is absent or null.
    QString objectId, name, title, content, creator, coId, mobile, address;
    qint64 createTime = 0, updateTime = 0, taskId = 0;
    quint64 transportId = 0;
    int status = 0, priority = 0, unread = 0, kind = 0;
    double progress = 0, amount = 0;
    bool finished = false, top = false;
};

// Mixes the forms the conversions must handle: numbers for text fields, quoted numbers for numeric
// ones, 0 for a flag, and a key no property has. taskId starts at 9007199254740993, which is 2^53
// + 1 and has no exact double, so a detour through double would change it. transportId is the
// largest quint64, too big for a signed parse.
QVariantList makeInput()
{
    QStringList objects;
    for (int i = 0; i < 1000; ++i) {
        objects.append(QStringLiteral(
            R"({"objectId": %1, "name": "member %1", "title": "title of task %1", "content": "some longer content text %1",
                "creator": "%2", "coId": 88, "mobile": "13800000000", "address": "No. %1 Road",
                "createTime": 1700000000000, "updateTime": "1700000001000", "taskId": %2, "transportId": "18446744073709551615",
                "status": "2", "priority": 1, "unread": 0, "kind": 3, "progress": 0.5, "amount": "12.75",
                "finished": true, "top": 0, "ignored": "x"})")
                           .arg(i)
                           .arg(9007199254740993ll + i));
    }
    const QString json = QLatin1Char('[') + objects.join(QLatin1Char(',')) + QLatin1Char(']');
    return QVRJSONDeserializingString::objectFromJSONString(json).toList();
}

const QVariantList &input()
{
    // Built on the first call and shared afterwards. main calls this before the benchmarks run, so
    // building and parsing the text stays out of the timings.
    static const QVariantList list = makeInput();
    return list;
}

// The conversions a hand-written parser would do for these fields.
bool isNull(const QVariant &v)
{
    // A JSON null may arrive as a null-pointer variant, which is valid, so testing isValid alone
    // would let it through.
    return !v.isValid() || v.typeId() == QMetaType::Nullptr;
}

// Numbers become their shortest text: coId 88 gives "88". Unsigned values have a branch of their
// own because those above the signed range would not survive toLongLong.
void text(const QVariantMap &m, const QString &key, QString &out)
{
    const auto it = m.constFind(key);
    if (it == m.cend() || isNull(*it))
        return;
    if (it->typeId() == QMetaType::QString)
        out = it->toString();
    else if (it->typeId() == QMetaType::Double)
        out = QString::number(it->toDouble(), 'g', QLocale::FloatingPointShortest);
    else if (it->typeId() == QMetaType::ULongLong)
        out = QString::number(it->toULongLong());
    else
        out = QString::number(it->toLongLong());
}

// Strings are parsed by the signedness of T: "18446744073709551615" fits toULongLong, while
// toLongLong would fail and give 0. Other values are read in 64 bits and then narrowed to T.
template <class T>
void integer(const QVariantMap &m, const QString &key, T &out)
{
    const auto it = m.constFind(key);
    if (it == m.cend() || isNull(*it))
        return;
    if (it->typeId() == QMetaType::QString)
        out = T(std::is_unsigned_v<T> ? T(it->toString().toULongLong()) : T(it->toString().toLongLong()));
    else if (it->typeId() == QMetaType::ULongLong)
        out = T(it->toULongLong());
    else if (it->typeId() == QMetaType::Double)
        out = T(it->toDouble());
    else
        out = T(it->toLongLong());
}

void real(const QVariantMap &m, const QString &key, double &out)
{
    const auto it = m.constFind(key);
    if (it != m.cend() && !isNull(*it))
        out = it->toDouble();
}

// Strings count by their number: "0" gives false, "2" gives true.
void flag(const QVariantMap &m, const QString &key, bool &out)
{
    const auto it = m.constFind(key);
    if (it != m.cend() && !isNull(*it))
        out = it->typeId() == QMetaType::QString ? it->toString().toInt() != 0 : it->toLongLong() != 0;
}

void fillByHand(BenchRecord &r, const QVariantMap &m)
{
    // Static, so the key strings are built once and not charged to each record. The calls below
    // pick keys by position, so inserting a key shifts the index of those after it.
    static const QString k[] = {"objectId", "name", "title", "content", "creator", "coId", "mobile",
                                "address", "createTime", "updateTime", "taskId", "transportId", "status",
                                "priority", "unread", "kind", "progress", "amount", "finished", "top"};
    text(m, k[0], r.objectId);
    text(m, k[1], r.name);
    text(m, k[2], r.title);
    text(m, k[3], r.content);
    text(m, k[4], r.creator);
    text(m, k[5], r.coId);
    text(m, k[6], r.mobile);
    text(m, k[7], r.address);
    integer(m, k[8], r.createTime);
    integer(m, k[9], r.updateTime);
    integer(m, k[10], r.taskId);
    integer(m, k[11], r.transportId);
    integer(m, k[12], r.status);
    integer(m, k[13], r.priority);
    integer(m, k[14], r.unread);
    integer(m, k[15], r.kind);
    real(m, k[16], r.progress);
    real(m, k[17], r.amount);
    flag(m, k[18], r.finished);
    flag(m, k[19], r.top);
}

// Allocating the record and calling toMap are timed here and in BM_FillByHand alike, so the ratio
// compares whole loops, not the bare fills.
void BM_FillByMetaObject(benchmark::State &state)
{
    const QVariantList &list = input();
    for (auto _ : state) {
        for (const QVariant &item : list) {
            auto record = std::make_shared<BenchRecord>();
            record->initWithDictionary(item.toMap());
            benchmark::DoNotOptimize(record);
        }
    }
    // Turns the result into records per second: 1000 records for each pass over the list.
    state.SetItemsProcessed(state.iterations() * list.size());
}
BENCHMARK(BM_FillByMetaObject)->Unit(benchmark::kMillisecond);

void BM_FillByHand(benchmark::State &state)
{
    const QVariantList &list = input();
    for (auto _ : state) {
        for (const QVariant &item : list) {
            auto record = std::make_shared<BenchRecord>();
            fillByHand(*record, item.toMap());
            benchmark::DoNotOptimize(record);
        }
    }
    state.SetItemsProcessed(state.iterations() * list.size());
}
BENCHMARK(BM_FillByHand)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::NoApplication);
    // Check once that both ways fill the same values.
    BenchRecord a;
    BenchRecord b;
    // Compares the first record only, before anything is timed. A mismatch ends the program with
    // 1, since a ratio between fills with different results would mean nothing.
    a.initWithDictionary(input().first().toMap());
    fillByHand(b, input().first().toMap());
    if (a.toDictionary() != b.toDictionary()) {
        std::fprintf(stderr, "the two fills disagree\n");
        return 1;
    }
    return bench.run([&](BenchRatioReporter &reporter) {
        // The benchmarks are found by these strings, so renaming a function means changing its
        // string too.
        reporter.goal("JSON model: meta-object fill / hand-written fill", "BM_FillByMetaObject", "BM_FillByHand", 3);
    });
}

#include "json_model_bench.moc"

QVR_MODEL_DEFINE(BenchRecord)
