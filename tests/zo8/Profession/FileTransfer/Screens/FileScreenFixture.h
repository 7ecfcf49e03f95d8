/*
 * Runs the screens against process-wide services whose answers come from members of the test
 * object. SetUp() installs fakes and lambdas that refer to those members, so a test can change
 * freeBytes, mobile or rights between two steps and the next question gets the new value.
 * TearDown() has to undo this before the object dies: window first, then observer, hooks and
 * modules, then tables and cache, and the base class last. Tests call host() with a root screen,
 * push the screen under test onto navigation and use waitFor() for whatever arrives through the
 * event loop.
 */
#pragma once

// The file screens against the fake gateway and its world files: the
// transfer fixture's hub and session, the outbox, the file screens and the
// viewers they open registered, a window holding a navigation stack, fakes
// of free space, network kind, the file system's rights and the message
// marks, and helpers that put files into the file cache and records into
// the tables.

#include "../TransferFixture.h"

#include "Profession/FileTransfer/Model/PelmoDownloadFileModel.h"
#include "Profession/FileTransfer/Screens/FileScreenSupport.h"
#include "Profession/FileTransfer/Screens/FileTransferScreens.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Profession/Public/PublicRegistration.h"
#include "component/control/attach/ImageViewers.h"

#include "Cache/QVRFileCache.h"
#include "Core/Hub/ChatModuleProtocol.h"
#include "Core/Hub/DiscussModuleProtocol.h"
#include "Core/Screens/ControllerManager.h"

#include "GatewayFiles.h"
#include "GatewayOutbox.h"

#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QFile>
#include <QHash>
#include <QPointer>
#include <QTest>

// GoogleTest finds PrintTo() through the namespace of the argument, so it has to sit in Qt's own
// in case Qt is built with one. Without it a failed comparison would print a QString as a list of
// characters.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

// The message modules' download marks, as the screens set them.
struct MarkLog {
    // In the tests the flag is "2" for a stored file and "1" after its deletion.
    QStringList lines;  // "chat <talkId> <flag>" or "discuss <talkId> <dId> <flag>"
};

// Keeps a reference to the log, so the log must outlive it; TearDown() takes the fake out of the
// hub while the fixture's marks still exist. The other overrides are empty because only the mark
// matters here.
class FakeChatMarks : public ChatModuleProtocol {
public:
    void readTalks(const QList<std::shared_ptr<PelmoMsgReceivedModel>> &) override {}
    explicit FakeChatMarks(MarkLog &log) : m_log(log) {}
    void correctionLaunching() override {}
    void simulateChatMsg(const QString &, const QString &) override {}
    void setFileDownloadMark(qint64 talkId, const QString &flag) override
    {
        m_log.lines << QStringLiteral("chat %1 %2").arg(talkId).arg(flag);
    }

private:
    MarkLog &m_log;
};

class FakeDiscussMarks : public DiscussModuleProtocol {
public:
    explicit FakeDiscussMarks(MarkLog &log) : m_log(log) {}
    void correctionLaunching() override {}
    void setFileDownloadMark(qint64 talkId, const QString &dId, const QString &flag) override
    {
        // Both strings go into one arg() call, which fills them in a single pass, so a percent
        // sign in dId cannot be taken for the place of flag.
        m_log.lines << QStringLiteral("discuss %1 %2 %3").arg(talkId).arg(dId, flag);
    }

private:
    MarkLog &m_log;
};

class FileScreenTest : public TransferGatewayTest {
protected:
    static constexpr qint64 kMB = 1024 * 1024;

    void SetUp() override
    {
        TransferGatewayTest::SetUp();
        // A local static runs its initialiser once per process, so the screens are registered a
        // single time however many tests and derived fixtures call SetUp().
        static const bool once = [] {
            FileTransferScreens::registerScreens();
            PublicRegistration::registerScreens();
            AttachmentScreens::registerScreens();
            return true;
        }();
        Q_UNUSED(once)
        files = std::make_unique<GatewayFiles>(gateway, outbox);
        files->install();
        auto *hub = PelmoMainModule::mainModule();
        hub->setMsgSenderMoudle(std::make_shared<PelmoMsgSenderModule>());
        hub->setChatModule(std::make_shared<FakeChatMarks>(marks));
        hub->setDiscussModule(std::make_shared<FakeDiscussMarks>(marks));
        FileScreenSupport::setFreeSpace([this] { return freeBytes; });
        FileScreenSupport::setMobileNetwork([this] { return mobile; });
        // Rights are looked up by exact url. A url without an entry yields nullopt, which makes
        // the screens treat the file as an ordinary one and not as a company file.
        FileScreenSupport::setFileSystemRecogniser(
            [this](const PelmoFileModel &file) -> std::optional<FileScreenSupport::FileSystemRights> {
                if (!rights.contains(file.url))
                    return std::nullopt;
                return rights.value(file.url);
            });
        notice = NotificationCenter::defaultCenter().addObserver(FileScreenSupport::discussReadProgressName(),
                                                                 [this](const Notification &) { ++discussNotices; });
    }

    void TearDown() override
    {
        // The window goes first, while the hooks and modules its screens may call are still in
        // place; settle() then lets pending events run.
        window.reset();
        ScreenTestHelpers::settle();
        NotificationCenter::defaultCenter().removeObserver(notice);
        // The lambdas captured this test object, so they must not stay installed after it.
        FileScreenSupport::setFreeSpace({});
        FileScreenSupport::setMobileNetwork({});
        FileScreenSupport::setFileSystemRecogniser({});
        auto *hub = PelmoMainModule::mainModule();
        hub->setChatModule(nullptr);
        hub->setDiscussModule(nullptr);
        hub->setMsgSenderMoudle(nullptr);
        // Records would otherwise reach the next test, as the keys of plan() and minutes() are the
        // same throughout. This comes before the base class teardown, as it still needs db().
        for (const char *table : {"PelmoDownloadFileModel", "PelmoMsgSenderModel", "FileUploadRequest",
                                     "PelmoUploadFileModel"})
            db()->executeSQL(QStringLiteral("delete from %1").arg(QLatin1String(table)), {}, QLatin1String(table));
        QVRFileCache::shareCache().clearCache();
        TransferGatewayTest::TearDown();
    }

    // Replaces any earlier window, so a test can host several screens one after another. The
    // window is shown before the tests look for visible alerts and toasts.
    NavigationController *host(ViewController *screen)
    {
        window = std::make_unique<Window>();
        navigation = new NavigationController(screen);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
        return navigation;
    }
    ViewController *topScreen() const { return ScreenTestHelpers::topScreen(window.get()); }

    // A file record of the world: its key as url, its name and size.
    static PelmoFileModelPtr worldFile(const QString &key, const QString &name, qint64 sizeKb = 20,
                                       const QString &type = QStringLiteral("4"))
    {
        auto file = std::make_shared<PelmoFileModel>();
        file->id = QStringLiteral("id-") + name;
        file->url = key;
        file->name = name;
        file->type = type;
        // The size is kept as text in KB: 2048 shows as 2.00MB.
        file->setFileSize(QString::number(sizeKb));
        file->cdate = QStringLiteral("1700000000000");
        file->setCoId(QStringLiteral("20001"));
        return file;
    }
    // Makes a new object on each call, so two results share the url but not the pointer; tests
    // compare urls or keep one result.
    static PelmoFileModelPtr plan() { return worldFile(QStringLiteral("zo/docs/plan.pdf"), QStringLiteral("plan.pdf")); }
    static PelmoFileModelPtr minutes()
    {
        return worldFile(QStringLiteral("zo/docs/minutes.docx"), QStringLiteral("minutes.docx"));
    }

    // Puts bytes into the file cache under the file's url, as a finished
    // download leaves them.
    static void store(const PelmoFileModel &file, const QByteArray &data = QByteArrayLiteral("stored"))
    {
        // Writes the cache only and adds no record. The bytes need not match the size in the
        // model, since the default is just six bytes long.
        QVRFileCache::shareCache().storeFileToDisk(data, file.url);
    }

    // A stored download record of the file.
    static std::shared_ptr<PelmoDownloadFileModel> record(const PelmoFileModel &file, quint64 status,
                                                          float progress = 0, quint64 source = 9,
                                                          const QString &mid = kMid,
                                                          const QString &coId = QStringLiteral("20001"))
    {
        // Copies the file's fields through its dictionary, so the record carries the same url,
        // name and date, and then adds the transfer's own values.
        auto r = QVRJsonModel::objectFromDictionary<PelmoDownloadFileModel>(file.toDictionary());
        r->setTransportId(PelmoFileUploadModule::newTransportId());
        r->setTransportStatus(status);
        r->setTransportProgress(progress);
        r->source = source;
        r->setUserMid(mid);
        r->setCoId(coId);
        // Saved last, so the table holds the values set above; what a test changes on the returned
        // object afterwards stays in memory.
        r->inserToStorage();
        return r;
    }

    // Keeps the event loop running until the condition holds or the time is up, and returns
    // whether it held, so callers assert on the result.
    bool waitFor(const std::function<bool()> &condition, int ms = 10000)
    {
        return QTest::qWaitFor(condition, ms);
    }

    GatewayOutbox outbox{gateway};
    std::unique_ptr<GatewayFiles> files;
    std::unique_ptr<Window> window;
    // Becomes null by itself when the controller is destroyed along with its window.
    QPointer<NavigationController> navigation;
    MarkLog marks;
    int discussNotices = 0;
    NotificationCenter::Token notice = 0;
    // 1 GB, enough that the free space check stays silent unless a test lowers it.
    qint64 freeBytes = 1024 * kMB;
    bool mobile = false;
    QHash<QString, FileScreenSupport::FileSystemRights> rights;
};
