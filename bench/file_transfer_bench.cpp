// File transfer against the fake gateway on loopback.
//   50 pictures through PelmoFileUploadModule (limit, re-encode, cache,
//   records, notifications) against a plain sender that limits and encodes
//   each picture the same way on the calling thread, writes the JPEG file
//   and posts it through QVRUploadFileModule alone. Goal: throughput at
//   least 0.6x.
//   A 100 MB download through PelmoFileDownloadModule (record, progress
//   notifications, stored progress, cache registration) against the raw
//   QVRDownloadFileModule. Goal: throughput at least 0.8x.

#include "Cache/QVRFileCache.h"
#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Image/NSImageUtil.h"
#include "Network/NetworkUtil.h"
#include "Network/QVRDownloadFileModule.h"
#include "Network/QVRUploadFileModule.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Profession/Account/AccountRegistration.h"
#include "Profession/FileTransfer/FileTransferRegistration.h"
#include "Profession/FileTransfer/PelmoFileDownloadModule.h"
#include "Profession/FileTransfer/PelmoFileUploadModule.h"

#include "BenchMain.h"
#include "FakeGateway.h"
#include "TestSupport.h"

#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"
#include "SourceTree.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kPictures = 50;
// 104,857,600 bytes. The same constant sizes the served file and the throughput figures, so the
// two cannot drift apart.
constexpr qint64 kDownloadBytes = 100LL * 1024 * 1024;
// main registers the big file with the gateway under this key, and bigFile() builds its address
// from it.
const QString kBigKey = QStringLiteral("bench/big.bin");
const QString kMid = QStringLiteral("10001");

// Points at the gateway on main's stack. main sets it before the benchmarks run, and bigFile()
// relies on it.
FakeGateway *g_gateway = nullptr;

QList<QImage> pictures()
{
    // Drawn once, on the first call, and shared by both upload benchmarks. Each calls pictures()
    // before its loop, so drawing is not timed and both sides send the same images.
    static const QList<QImage> list = [] {
        QList<QImage> out;
        for (int i = 0; i < kPictures; ++i) {
            QImage image(800, 600, QImage::Format_RGB32);
            QPainter p(&image);
            // The hue moves by 7 per picture and ends at 343 for the last one, so no two
            // backgrounds are the same colour.
            p.fillRect(image.rect(), QColor::fromHsv((i * 7) % 360, 160, 220));
            // The remainders keep each square inside the picture: x is at most 759 and y at most
            // 559, plus 40 in size. Square 2 of picture 1 lands at (85, 106) with hue 58.
            for (int r = 0; r < 40; ++r)
                p.fillRect((r * 37 + i * 11) % 760, (r * 53) % 560, 40, 40, QColor::fromHsv((r * 29) % 360, 200, 160));
            out.append(image);
        }
        return out;
    }();
    return list;
}

void BM_PelmoUpload50Pictures(benchmark::State &state)
{
    const auto module = FileTransferRegistration::uploadModule();
    const auto images = pictures();
    for (auto _ : state) {
        // done counts every answer and ok only the successes. A failed upload therefore still lets
        // the wait end, and shows up afterwards as ok being below kPictures.
        int done = 0;
        int ok = 0;
        for (const QImage &image : images) {
            // Each upload is started without waiting for the one before it, so the benchmark
            // measures how the whole batch of 50 gets through.
            module->uploadImage(image, ServiceParam::param(1000), 2,
                                [&](bool success, const PelmoFileModelPtr &, const QVRResponsePtr &) {
                                    ++done;
                                    ok += success ? 1 : 0;
                                });
        }
        waitUntil([&] { return done == kPictures; }, 120000);
        if (ok != kPictures)
            state.SkipWithError("an upload failed");
    }
    // Three iterations of 50 pictures make 150 items, from which the library works out pictures
    // per second.
    state.SetItemsProcessed(state.iterations() * kPictures);
}
// Much of the work is waiting for answers, which the calling thread's CPU time would hardly show,
// so wall-clock time is used.
BENCHMARK(BM_PelmoUpload50Pictures)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_RawUpload50Pictures(benchmark::State &state)
{
    const QString folder = AppFolders::documentsSubfolder(QStringLiteral("bench"));
    const auto transport = QVRUploadFileModule::shareModule();
    const auto images = pictures();
    for (auto _ : state) {
        int done = 0;
        int ok = 0;
        // Numbering restarts every round, so the files p0.jpg to p49.jpg are overwritten instead
        // of piling up.
        int n = 0;
        for (const QImage &image : images) {
            // The same picture as the module sends it: limited, JPEG at 0.5.
            const QString path = QStringLiteral("%1/p%2.jpg").arg(folder).arg(n++);
            // A picture that encodes to nothing writes 0 bytes and is treated like a failed write,
            // because the test is "<= 0".
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly)
                || out.write(NSImageUtil::jpegData(NSImageUtil::limitSizeImage(image, 0), 0.5f)) <= 0) {
                state.SkipWithError("a picture could not be written");
                return;
            }
            // Closing flushes QFile's buffer, so the complete JPEG is in the file before its path
            // is handed to the transport.
            out.close();
            auto param = ServiceParam::param(1000);
            param->put(QStringLiteral("fileType"), QStringLiteral("1"));
            param->putFilePath(path, QString(), QString(), QStringLiteral("uploadFile"));
            // The first callback is for success and the second for failure. Both raise done, so
            // the wait below ends whichever way each upload goes.
            transport->uploadDataToServer(
                param,
                [&](const QVRResponsePtr &) {
                    ++done;
                    ++ok;
                },
                [&](const QVRResponsePtr &) { ++done; }, nullptr, nullptr);
        }
        waitUntil([&] { return done == kPictures; }, 120000);
        if (ok != kPictures)
            state.SkipWithError("an upload failed");
    }
    state.SetItemsProcessed(state.iterations() * kPictures);
}
BENCHMARK(BM_RawUpload50Pictures)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

PelmoFileModelPtr bigFile()
{
    auto file = std::make_shared<PelmoFileModel>();
    // With a world loaded the gateway serves a file only through an address
    // holding the member's session, as its lookup gives one.
    file->url = g_gateway->fileUrl(kBigKey, kMid);
    file->name = QStringLiteral("big.bin");
    file->id = QStringLiteral("bench-big");
    return file;
}

void BM_PelmoDownload100MB(benchmark::State &state)
{
    const auto module = FileTransferRegistration::downloadModule();
    const auto file = bigFile();
    for (auto _ : state) {
        // The download is followed through the returned record: a status of 2 or more ends the
        // wait, and only 3 counts as success.
        const auto record = module->downLoadFile(file, 0);
        waitUntil([&] { return record->transportStatus() >= 2; }, 300000);
        if (record->transportStatus() != 3) {
            // The library allows no timing call after an error.
            state.SkipWithError("the download failed");
            break;
        }
        // The stored file is removed with the clock stopped, so that every round has to fetch all
        // the bytes again.
        state.PauseTiming();
        module->deleteFile(file);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kDownloadBytes);
}
BENCHMARK(BM_PelmoDownload100MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_RawDownload100MB(benchmark::State &state)
{
    const auto transport = QVRDownloadFileModule::shareModule();
    const auto file = bigFile();
    for (auto _ : state) {
        // 0 means still running, 1 success and 2 failure. The callbacks set it and the wait below
        // watches for it to leave 0.
        int result = 0;
        transport->downloadDataFromServer(
            file, nullptr, [&](const QVRResponsePtr &, const QByteArray &) { result = 1; },
            [&](const QVRResponsePtr &) { result = 2; });
        waitUntil([&] { return result != 0; }, 300000);
        if (result != 1) {
            // The library allows no timing call after an error.
            state.SkipWithError("the download failed");
            break;
        }
        // As in the module's benchmark, removing the file is kept out of the time and the next
        // round starts without it.
        state.PauseTiming();
        transport->deleteDownLoadFile(file->url);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kDownloadBytes);
}
BENCHMARK(BM_RawDownload100MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);


}  // namespace

int main(int argc, char **argv)
{
    // ZO_BENCH_ROOT chooses the file system the database and the caches
    // live on (see BenchMain).
    BenchMain bench(argc, argv, BenchMain::Widgets | BenchMain::DataRoot);

    FakeGateway gateway;
    g_gateway = &gateway;
    // The world is loaded only if the gateway has started; if either fails, the program ends
    // before any benchmark is run.
    if (!gateway.start() || !gateway.loadWorld(testingFile(QStringLiteral("world.json")))) {
        std::fprintf(stderr, "cannot start the fake gateway\n");
        return 1;
    }
    // The body is held in memory, so serving it does not add disk reads to either download
    // benchmark.
    gateway.addFile(kBigKey, QByteArray(kDownloadBytes, 'z'));
    const QString &mid = kMid;
    const QString key = QStringLiteral("5f1d0c0a3b6e4a2f9c1e7d8b2a4c6e10");
    // The gateway gets the same member and session key that the signed-in user carries below; the
    // two have to agree for it to recognise the member's requests.
    gateway.setSessionKey(mid, key);
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    // These two defaults carry the local gateway's address. They are set once it is running and
    // before any benchmark sends a request.
    defaults.setBool(UserDefaultsKeyManager::getServerSelectkey(), true);
    defaults.setString(UserDefaultsKeyManager::getPriviteServerkey(), gateway.baseUrl());
    // The override always answers true, so the state of the machine's own network does not decide
    // whether transfers start.
    NetworkUtil::setStatusOverride([] { return true; });
    FileTransferRegistration::registerWithHub();
    AccountRegistration::registerUserModule();
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    hub->nobusinessConfig();
    DatabaseConfiguration::baseConfiguration();
    auto user = std::make_shared<LoginUserData>();
    user->mid = mid;
    user->key = key;
    hub->setLoginUser(user);

    // The status is kept instead of returned at once, because the gateway has to stay up for work
    // still running after the benchmarks.
    const int status = bench.run([](BenchRatioReporter &reporter) {
        // A throughput of at least 0.6 lets the module take up to about 1.67 times as long as the
        // plain sender.
        reporter.speedGoal("file transfer: 50 picture uploads, module / limit, encode and upload module, throughput",
                           "BM_PelmoUpload50Pictures", "BM_RawUpload50Pictures", 0.6);
        // Here 0.8 allows at most 1.25 times the plain download's time.
        reporter.speedGoal("file transfer: 100 MB download, module / download module alone, throughput",
                           "BM_PelmoDownload100MB", "BM_RawDownload100MB", 0.8);
    });
    // The re-filing after the last uploads runs in the background.
    waitUntil([] { return false; }, 2000);
    // The condition just waited for never holds, so that call is a plain delay, and the gateway
    // stops only after it.
    gateway.stop();
    return status;
}
