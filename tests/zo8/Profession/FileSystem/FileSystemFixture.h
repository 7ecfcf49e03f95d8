#pragma once

// The file browser against the fake gateway: the file screens' fixture
// (hub, session, outbox, window), the gateway's file-system answers, the
// browser registered, a contact store whose colleague records set the
// member's administrator standing, and a protocol stand-in for his role.

#include "../FileTransfer/Screens/FileScreenFixture.h"

#include "Profession/Contact/ContactModule.h"
#include "Profession/FileSystem/FileSystemRegistration.h"
#include "Profession/FileSystem/Model/FileSystemFileData.h"
#include "Profession/FileSystem/Screens/FileSystemViewController.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "GatewayFileSystem.h"

// The real hub with the member's role in any company set by the test.
class FileSystemRole : public PelmoMainModuleProtocol {
public:
    explicit FileSystemRole(PelmoMainModuleProtocol *hub) : m_hub(hub) { setMainModule(this); }
    ~FileSystemRole() override { setMainModule(m_hub); }

    std::shared_ptr<BaseData> loginRecord() const override { return m_hub->loginRecord(); }
    QString mid() const override { return m_hub->mid(); }
    // The member's current company, as after a login.
    QString coId() const override { return QStringLiteral("20001"); }
    QString key() const override { return m_hub->key(); }
    QVRDBMapper *dbModule() const override { return m_hub->dbModule(); }
    std::optional<PelmoContactSummary> contact(const QString &mid, const QString &coId) const override
    {
        return m_hub->contact(mid, coId);
    }
    int userRoleId(const QString &) const override { return role; }

    int role = 1;

private:
    PelmoMainModuleProtocol *m_hub;
};

class FileSystemTest : public FileScreenTest {
protected:
    static inline const QString kCoId = QStringLiteral("20001");

    void SetUp() override
    {
        FileScreenTest::SetUp();
        FileSystemRegistration::registerScreens();
        fileSystem = std::make_unique<GatewayFileSystem>(gateway);
        fileSystem->install();
        for (const QVRRecordClass *cls : {&QVRRecordClass::of<CompanyContactData>(), &QVRRecordClass::of<FriendContactData>()})
            db()->deleteWithClass(*cls, QVRDBWhere());
        freshContacts();
        roles = std::make_unique<FileSystemRole>(PelmoMainModuleProtocol::mainModule());
    }

    void TearDown() override
    {
        window.reset();
        ScreenTestHelpers::settle();
        gateway.stop();
        roles.reset();
        PelmoMainModule::mainModule()->setContactModule(nullptr);
        contacts.reset();
        fileSystem.reset();
        FileScreenTest::TearDown();
    }

    // A new store, so no look-up of an earlier case is remembered.
    void freshContacts()
    {
        contacts = std::make_shared<ContactModule>([](const std::shared_ptr<ServiceParam> &) { return nullptr; });
        PelmoMainModule::mainModule()->setContactModule(contacts);
    }

    // The login member's own colleague record in the company.
    void colleagueRecord(quint64 role)
    {
        auto c = std::make_shared<CompanyContactData>();
        c->setUserMid(kMid);
        c->mid = kMid;
        c->setCoId(kCoId);
        c->mName = QStringLiteral("张伟");
        c->role_id = role;
        c->status = 1;
        ASSERT_TRUE(c->inserToStorage());
        freshContacts();
    }

    // A browser as the openers make it; ownType empty: company files.
    FileSystemViewController *open(const QString &ownType = QString())
    {
        auto *screen = qobject_cast<FileSystemViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(FileSystemViewController::kIdentifier));
        if (!ownType.isEmpty())
            screen->setProperty("ownType", ownType);
        UIViewControllerPelmo::setCoId(screen, kCoId);
        host(screen);
        return screen;
    }
    // The company root as a department administrator sees it, its first
    // page in; null when it did not come.
    FileSystemViewController *openAsDepartmentAdmin()
    {
        colleagueRecord(1);
        roles->role = 2;
        open();
        return shown(1);
    }
    // The browser on top once its first page is in.
    FileSystemViewController *shown(int requests)
    {
        if (!waitFor([&] { return gateway.requests(1115).size() >= requests; }))
            return nullptr;
        auto *top = qobject_cast<FileSystemViewController *>(topScreen());
        if (!top || !waitFor([&] { return top->currentPage() == 1; }))
            return nullptr;
        return top;
    }
    static QStringList names(const FileSystemViewController *screen)
    {
        QStringList out;
        for (const auto &entry : screen->files())
            out.append(entry->name);
        return out;
    }
    static int rowOf(const FileSystemViewController *screen, const QString &name)
    {
        return int(names(screen).indexOf(name));
    }

    std::unique_ptr<GatewayFileSystem> fileSystem;
    std::shared_ptr<ContactModule> contacts;
    std::unique_ptr<FileSystemRole> roles;
};
