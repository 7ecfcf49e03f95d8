// Attachment sizes from JSON text against parsing the same text alone
// (goal: at most 1.5), and a group logo shown from memory against one built
// from nine cached member pictures (goal: at least 50 times faster).

#include "BenchMain.h"

#include "Cache/QVRFileCache.h"
#include "component/control/attach/QVRGrouplogoImageView.h"
#include "component/control/attach/QVRShowImageControl.h"
#include "component/control/attach/RadiusImageView.h"

#include "foundation/AppFolders.h"
#include "foundation/Dispatch.h"
#include "foundation/UserDefaults.h"

#include <QApplication>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Runs two separate comparisons in one program. The first feeds the 10,000 JSON rows built here to
// the height calculation and to the bare parser, so both sides see the same text. The second shows
// a group logo, once put together from nine member pictures placed in the memory cache and once
// taken from a finished composite stored there. Both logo benchmarks use the one shared file
// cache, and the first clears its memory part when it ends. Main reports both goals and then waits
// for background work.
const QStringList &rows()
{
    static const QStringList list = [] {
        QStringList out;
        for (int i = 0; i < 10000; ++i) {
            const int pictures = i % 7;
            QStringList files;
            // Both markers are filled per picture: row 12, picture 3 gives the url zo/p/12_3.jpg
            // and the id 123.
            for (int p = 0; p < pictures; ++p)
                files.append(QStringLiteral(R"({"url":"zo/p/%1_%2.jpg","type":"1","picRadio":1.33,"name":"p.jpg",)"
                                            R"("fileSize":"120","mime":"image/jpeg","id":"%1%2"})")
                                 .arg(i)
                                 .arg(p));
            // The three kinds mix by remainder. Row 15 has one picture (15 % 7 = 1), a pdf and an
            // amr entry; row 7 matches none of them and becomes the empty array [].
            if (i % 3 == 0)
                files.append(QStringLiteral(R"({"url":"zo/d/%1.pdf","type":"4","name":"plan.pdf","fileSize":"88"})").arg(i));
            if (i % 5 == 0)
                files.append(QStringLiteral(R"({"url":"zo/v/%1.amr","type":"2","playTime":12})").arg(i));
            out.append(QLatin1Char('[') + files.join(QLatin1Char(',')) + QLatin1Char(']'));
        }
        return out;
    }();
    return list;
}

void BM_JsonParseOnly(benchmark::State &state)
{
    for (auto _ : state) {
        // The conversion to UTF-8 is part of the measured baseline, since the parser takes bytes.
        for (const QString &row : rows())
            benchmark::DoNotOptimize(QJsonDocument::fromJson(row.toUtf8()));
    }
}
BENCHMARK(BM_JsonParseOnly)->Unit(benchmark::kMillisecond);

void BM_HeightForFileStr(benchmark::State &state)
{
    for (auto _ : state) {
        // Summing the heights and handing over the total keeps the compiler from dropping the
        // calls.
        double sum = 0;
        for (const QString &row : rows())
            sum += QVRShowImageControl::heightForFileStr(row);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_HeightForFileStr)->Unit(benchmark::kMillisecond);

class NineMembers : public GroupLogoDiscussion {
public:
    QString dId() const override { return QStringLiteral("bench"); }
    QVariant manIds() const override { return QStringLiteral("1,2,3,4,5,6,7,8,9"); }
    QStringList getJoinManUrls() override { return urls(); }
    // Static, so that cacheMembers() and the build benchmark take their addresses from the same
    // list the group returns.
    static QStringList urls()
    {
        QStringList out;
        for (int i = 0; i < 9; ++i)
            out.append(QStringLiteral("http://img/member%1").arg(i));
        return out;
    }
};

void cacheMembers()
{
    QImage picture(80, 80, QImage::Format_ARGB32);
    picture.fill(QColor(90, 140, 200));
    for (const QString &u : NineMembers::urls()) {
        // The picture is stored already rounded, under the round key of the address with &th=4
        // added. A lookup must form exactly that key to hit, so the suffix and the rounding have
        // to stay in step with the view.
        QVRFileCache::shareCache().storeImageToMemory(
            QVariant::fromValue(RadiusImageView::rounded(picture)), RadiusImageView::roundKey(u + QStringLiteral("&th=4")));
    }
}

void BM_GroupLogoBuiltFromMembers(benchmark::State &state)
{
    cacheMembers();
    QVRGrouplogoImageView view(QSize(50, 50));
    QVariantList urls;
    for (const QString &u : NineMembers::urls())
        urls.append(u);
    // Set once outside the loop, under a key other than the mutil:bench used below, so the two
    // logo benchmarks do not share a composite entry.
    view.setContacts(urls, QStringLiteral("mutil:bench-build"));
    for (auto _ : state) {
        view.layoutImages(urls);
        view.loadImage(urls);
    }
    // Drops the member pictures, so the next benchmark starts from an empty memory cache and
    // stores what it needs itself.
    QVRFileCache::shareCache().clearMemCache();
}
BENCHMARK(BM_GroupLogoBuiltFromMembers)->Unit(benchmark::kMicrosecond);

void BM_GroupLogoFromMemory(benchmark::State &state)
{
    QImage composite(100, 100, QImage::Format_ARGB32);
    composite.fill(QColor(0xD8, 0xD8, 0xD8));
    // The key ends in the dId that NineMembers returns, bench; change one and the other must
    // follow.
    QVRFileCache::shareCache().storeImageToMemory(QVariant::fromValue(composite), QStringLiteral("mutil:bench"));
    auto group = std::make_shared<NineMembers>();
    QVRGrouplogoImageView view(QSize(50, 50));
    for (auto _ : state)
        view.showIcon(group);
}
BENCHMARK(BM_GroupLogoFromMemory)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Widgets | BenchMain::DataRoot | BenchMain::FreshDefaults);
    // The result is held in a variable instead of being returned at once, because the wait below
    // has to come after the run and before bench is destroyed.
    const int status = bench.run([&](BenchRatioReporter &reporter) {
        reporter.goal("attachments: heightForFileStr / JSON parse alone", "BM_HeightForFileStr", "BM_JsonParseOnly", 1.5);
        reporter.speedGoal("group logo: from memory vs built from nine members", "BM_GroupLogoFromMemory",
                           "BM_GroupLogoBuiltFromMembers", 50.0);
        std::fflush(stdout);
    });
    // Let the composite disk writes (blocks of the global queue) end before
    // the data root and the statics go.
    dispatchWaitForBackground(10000);
    return status;
}
