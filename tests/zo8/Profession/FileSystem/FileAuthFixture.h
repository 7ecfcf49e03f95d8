#pragma once

// The folder rights screens against the fake gateway: the file-system
// fixture with the gateway's rights answers wired to its messages, the
// colleagues zhangwei, lina and a department known to the device (wangqiang
// and the department 30003 are not), and the rights screen of a folder.

#include "FileSystemFixture.h"

#include "Profession/FileSystem/Model/FileSystemAuthData.h"
#include "Profession/FileSystem/Screens/FileAuthMemberListViewController.h"
#include "Profession/FileSystem/Screens/FileAuthorityViewController.h"

#include "Core/Model/Contact/DepartmentData.h"

#include "GatewayMessages.h"

#include <QJsonArray>
#include <QJsonDocument>

class FileAuthTest : public FileSystemTest {
protected:
    static inline const QString kSecret = QStringLiteral("财务报表（保密）");
    static inline const QString kLina = QStringLiteral("10002");
    static inline const QString kWangqiang = QStringLiteral("10003");

    void SetUp() override
    {
        FileSystemTest::SetUp();
        messages = std::make_unique<GatewayMessages>(gateway);
        messages->install();
        // A second file system over the same world: its handlers replace the
        // fixture's and announce saves.
        rights = std::make_unique<GatewayFileSystem>(gateway);
        rights->useMessages(*messages);
        rights->setDepartmentLookup([](const QString &) {
            return QHash<QString, QString>{{"30001", "研发部"}, {"30002", "销售部"}, {"30003", "市场部"}};
        });
        rights->install();
        db()->deleteWithClass(QVRRecordClass::of<DepartmentData>(), QVRDBWhere());
        colleague(kMid, QStringLiteral("张伟"), QStringLiteral("zhangwei"), 3);
        colleague(kLina, QStringLiteral("李娜"), QStringLiteral("lina"), 1);
        auto sales = std::make_shared<DepartmentData>();
        sales->setUserMid(kMid);
        sales->setCoId(kCoId);
        sales->departmentId = 30002;
        sales->departmentName = QStringLiteral("销售部");
        sales->status = 1;
        ASSERT_TRUE(sales->inserToStorage());
        freshContacts();
        roles->role = 3;
    }

    void TearDown() override
    {
        window.reset();
        ScreenTestHelpers::settle();
        db()->deleteWithClass(QVRRecordClass::of<DepartmentData>(), QVRDBWhere());
        FileSystemTest::TearDown();
        rights.reset();
        messages.reset();
    }

    void colleague(const QString &mid, const QString &name, const QString &pinyin, quint64 role)
    {
        auto c = std::make_shared<CompanyContactData>();
        c->setUserMid(kMid);
        c->mid = mid;
        c->setCoId(kCoId);
        c->mName = name;
        c->setpinyinValue(pinyin);
        c->role_id = role;
        c->status = 1;
        c->departmentName = QStringLiteral("销售部");
        ASSERT_TRUE(c->inserToStorage());
    }

    std::shared_ptr<FileSystemFileData> folder(const QString &name)
    {
        auto f = std::make_shared<FileSystemFileData>();
        f->docId = name.isEmpty() ? QStringLiteral("7000009999") : rights->idOf(name);
        f->docType = FileSystemFileData::kFolder;
        f->setDocName(name);
        f->setCoId(kCoId);
        return f;
    }

    // The rights screen of the folder, as the browser pushes it, once its
    // answer is in (or failed).
    FileAuthorityViewController *openRights(const QString &name)
    {
        const int before = int(gateway.requests(FileAuthorityViewController::kLoadCode).size());
        auto *screen = qobject_cast<FileAuthorityViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(FileAuthorityViewController::kIdentifier));
        screen->setProperty("file", QVariant::fromValue(std::static_pointer_cast<PelmoFileModel>(folder(name))));
        // Under a root screen, so that leaving pops back to something.
        auto *root = new ViewController();
        host(root);
        navigation->pushViewController(screen, false);
        ScreenTestHelpers::settle();
        until([&] { return gateway.requests(FileAuthorityViewController::kLoadCode).size() > before; });
        until([&] { return screen->auth() || !ScreenTestHelpers::visibleToastText(window.get()).isEmpty(); });
        ScreenTestHelpers::settle();
        return screen;
    }

    bool until(const std::function<bool()> &condition) { return waitFor(condition, 20000); }

    // The people picker's answer on a right's member list: the right's
    // members as they are, and one colleague more; false when the device
    // does not know him.
    static bool pickerAdds(FileAuthMemberListViewController *list, const FileAuthorityViewController::Members &members,
                           const QString &mid)
    {
        const auto added = ContactData::getContact(mid, kCoId);
        if (!list || !added)
            return false;
        auto people = QList<FileAuthMemberListViewController::Person>{added};
        QList<FileAuthMemberListViewController::Department> departments;
        for (const auto &member : *members) {
            if (auto d = std::dynamic_pointer_cast<DepartmentData>(member))
                departments.append(d);
            else
                people.prepend(std::dynamic_pointer_cast<ContactData>(member));
        }
        list->pickerAnswered(true, false, people, departments);
        return true;
    }

    // What one JSON-array parameter of a request held.
    static QJsonArray arrayOf(const GatewayRequest &request, const QString &key)
    {
        return QJsonDocument::fromJson(request.value(key).toUtf8()).array();
    }

    // Calls the gateway's handler as another member would.
    QJsonObject ask(int code, const QString &mid, const QMap<QString, QString> &pairs)
    {
        GatewayRequest r;
        r.itype = code;
        r.pairs = pairs;
        r.pairs.insert(QStringLiteral("mid"), mid);
        r.pairs.insert(QStringLiteral("mCoId"), kCoId);
        return QJsonDocument::fromJson(gateway.rawHandler(code)(r).body).object();
    }

    std::unique_ptr<GatewayMessages> messages;
    std::unique_ptr<GatewayFileSystem> rights;
};
