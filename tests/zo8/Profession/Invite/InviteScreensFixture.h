/*
 * Prepares a logged-in member whose role, company and join applications a test can choose, and
 * opens the real screens against a stubbed gateway. A test first sets the role, stored rows and
 * server answers, then opens a screen, and afterwards compares three places: the screen's rows,
 * the database and the requests sent. The database handle and the gateway are shared by the
 * helpers and the screens, so answers have to be in place before the action that asks for them.
 */
#pragma once

// The join-application and invitation screens on the friend screens'
// fixture: the real screens under their identifiers, the login member's
// own colleague row (his role through the user module), a session company
// name, and the stored applications.

#include "../Friend/FriendScreensFixture.h"

#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Account/UserModule.h"
#include "Profession/Invite/CellNewContact.h"
#include "Profession/Invite/InviteRegistration.h"
#include "Profession/Invite/NewContactViewController.h"

#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableView.h"

class InviteScreensTest : public FriendScreensTest {
protected:
    // The base comes first because it sets up the hub used here. The table is emptied after it is
    // created, so rows from an earlier test can't show. The two names set after the login are the
    // ones that appear in the invitation text.
    void SetUp() override
    {
        FriendScreensTest::SetUp();
        hub.dbModule()->createTableWithModelClass<NewContactData>();
        hub.dbModule()->deleteWithClass(QVRRecordClass::of<NewContactData>(), QVRDBWhere());
        hub.setUserModule(std::make_shared<UserModule>());
        ContactRegistration::installRoleLookup();
        InviteRegistration::registerScreens();
        auto user = logIn(1);
        user->coName = QStringLiteral("示例科技有限公司");
        user->mName = QStringLiteral("张伟");
    }

    // The login member in company 20001 with that role.
    void myRole(quint64 role)
    {
        auto me = colleague(kMe, QStringLiteral("张伟"), QStringLiteral("zhangwei"));
        me->role_id = role;
        me->inserToStorage();
        store->updataCurrentCache();
    }
    static std::shared_ptr<NewContactData> application(const QString &id, quint64 status, const QString &name,
                                                       const QString &reason = {}, const QString &coId = kCompany,
                                                       const QString &owner = kMe)
    {
        auto a = std::make_shared<NewContactData>();
        a->id = id;
        a->setUserMid(owner);
        a->setCoId(coId);
        a->mid = QStringLiteral("m-") + id;
        a->mName = name;
        a->status = status;
        // Status 4 is a refusal, so the reason is the refuser's; for other states it is what the
        // applicant wrote.
        if (status == 4)
            a->refuseReason = reason;
        else
            a->joinReason = reason;
        a->inserToStorage();
        return a;
    }
    // The reason goes into joinReason whatever the status, so a refused row needs refuseReason
    // added by the caller. No owner is given either: the screen has to fill that in when it stores
    // the row.
    static QJsonObject applicationJson(const QString &id, int status, const QString &name, const QString &reason = {})
    {
        return QJsonObject{{QStringLiteral("id"), id},       {QStringLiteral("mid"), QStringLiteral("m-") + id},
                           {QStringLiteral("mName"), name},  {QStringLiteral("status"), status},
                           {QStringLiteral("coId"), kCompany}, {QStringLiteral("joinReason"), reason}};
    }
    // Answers 802 with these applications.
    void serverList(const QJsonArray &list) { answer(NewContactViewController::kList, {{QStringLiteral("list"), list}}); }
    // Answers 803 with success, or with that code and message.
    void decision(int ret = 0, const QString &message = {})
    {
        gateway.on(NewContactViewController::kDecide, [ret, message](const GatewayRequest &) {
            return QJsonObject{{QStringLiteral("ret"), ret}, {QStringLiteral("msg"), message}};
        });
    }
    // Searches by id alone, whatever the company or owner, and gives null when the row is gone. It
    // reads the database, not the screen's list.
    std::shared_ptr<NewContactData> stored(const QString &id)
    {
        return hub.dbModule()->searchSingle<NewContactData>(QVRDBWhere(QStringLiteral("id=?"), {id}));
    }
    NewContactViewController *openApplications()
    {
        auto *screen = open<NewContactViewController>(NewContactViewController::kIdentifier, [](NewContactViewController *s) {
            UIViewControllerPelmo::setCoId(s, kCompany);
        });
        // Waits for the request, not for rows. Callers that need the server's rows wait for them
        // separately.
        sent(NewContactViewController::kList);
        ScreenTestHelpers::settle();
        return screen;
    }
    static CellNewContact *row(NewContactViewController *screen, int index)
    {
        // Null when the table gives no cell for that index or one of another type.
        return qobject_cast<CellNewContact *>(screen->tableView()->cellForRow(IndexPath(0, index)));
    }
    // The state a row shows: its state text, or "buttons".
    static QString shown(NewContactViewController *screen, int index)
    {
        // "(none)" keeps a missing cell apart from a row whose state text is empty, which an
        // unknown status gives. isHidden() looks at the button's own flag, so the answer doesn't
        // depend on the window being on screen.
        CellNewContact *cell = row(screen, index);
        if (!cell)
            return QStringLiteral("(none)");
        if (!cell->btAgree()->isHidden() && !cell->btDisAg()->isHidden())
            return QStringLiteral("buttons");
        return cell->tvOperate()->text();
    }
    static QString alertText()
    {
        AlertView *alert = ScreenTestHelpers::visibleAlert();
        return alert ? alert->message() : QString();
    }
};
