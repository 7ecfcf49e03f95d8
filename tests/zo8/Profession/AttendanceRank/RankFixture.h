#pragma once

// The daily ranking against the fake gateway: zhangwei logged in with his
// company current, the attendance, message and ranking gateways, the
// ranking's screens, two colleagues in the store, and helpers that write a
// day's on-duty punches and stored messages.

#include "../Public/PublicFixture.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Profession/Attendance/AttendanceRegistration.h"

#include "Profession/Attendance/Rank/AttendRankRegistration.h"
#include "Profession/Contact/ContactModule.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"

#include "GatewayAttendRank.h"
#include "GatewayAttendance.h"
#include "GatewayMessages.h"

#include <QJsonDocument>

class RankGatewayTest : public PublicGatewayTest {
protected:
    static inline const QString kCoId = QStringLiteral("20001");

    static void SetUpTestSuite()
    {
        static bool once = [] {
            PublicGatewayTest::SetUpTestSuite();
            AttendanceRegistration::registerWithHub();
            AttendRankRegistration::registerWithHub();
            AttendRankRegistration::registerScreens();
            DatabaseConfiguration::baseConfiguration();
            return true;
        }();
        Q_UNUSED(once)
    }

    void SetUp() override
    {
        PublicGatewayTest::SetUp();
        PelmoMainModule::mainModule()->loginUser()->setCoId(kCoId);
        attendance = std::make_unique<GatewayAttendance>(gateway);
        attendance->install();
        messages = std::make_unique<GatewayMessages>(gateway);
        messages->install();
        rank = std::make_unique<GatewayAttendRank>(gateway, *attendance, *messages);
        rank->install();
        db()->deleteWithClass(QVRRecordClass::of<PelmoMsgReceivedModel>(), QVRDBWhere());
        db()->deleteWithClass(QVRRecordClass::of<CompanyContactData>(), QVRDBWhere());
        colleague(kMid, QStringLiteral("张伟"));
        colleague(QStringLiteral("10002"), QStringLiteral("李娜"));
    }

    void TearDown() override
    {
        PelmoMainModule::mainModule()->setContactModule(nullptr);
        rank.reset();
        messages.reset();
        attendance.reset();
        PublicGatewayTest::TearDown();
    }

    static qint64 midnight(int daysAgo)
    {
        return QDateTime(QDate::currentDate().addDays(-daysAgo), QTime(0, 0)).toMSecsSinceEpoch();
    }

    // Only these members are covered by a rule; each clocked in on duty at
    // 08:00 plus his minutes (negative: not at all) on the day.
    void clockIns(qint64 day, const QList<QPair<QString, int>> &members, const QJsonObject &extra = {})
    {
        auto s = attendance->store();
        std::lock_guard lock(s->mutex);
        const QString rId = s->ruleOfMember.isEmpty() ? QStringLiteral("1") : s->ruleOfMember.cbegin().value();
        s->ruleOfMember.clear();
        for (const auto &[mid, minutes] : members) {
            s->companyMembers.insert(mid);
            s->ruleOfMember.insert(mid, rId);
            QJsonObject record = extra;
            if (minutes >= 0)
                record.insert("gmtOn", QString::number(day + (8 * 60 + minutes) * 60000LL));
            s->days[mid].insert(day, record);
        }
    }

    // A colleague in the store, with a fresh contact module over it.
    void colleague(const QString &mid, const QString &name)
    {
        auto c = std::make_shared<CompanyContactData>();
        c->setUserMid(kMid);
        c->mid = mid;
        c->setCoId(kCoId);
        c->mName = name;
        c->status = 1;
        ASSERT_TRUE(c->inserToStorage());
        PelmoMainModule::mainModule()->setContactModule(
            std::make_shared<ContactModule>([](const std::shared_ptr<ServiceParam> &) { return nullptr; }));
    }

    static std::shared_ptr<PelmoMsgReceivedModel> stored(int btype, const QString &sendNo, const QString &content,
                                                         const QString &owner = kMid)
    {
        auto m = std::make_shared<PelmoMsgReceivedModel>();
        m->btype = QString::number(btype);
        m->send_no = sendNo;
        m->content = content;
        m->setUserMid(owner);
        m->setCoId(kCoId);
        return m;
    }

    static QString json(const QJsonObject &o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); }

    int sent(int itype) const { return int(gateway.requests(itype).size()); }
    // The last request of that code. A screen sends its requests one after
    // another, so the one asked about may still be on its way; none is an
    // empty request, never a crash.
    GatewayRequest last(int itype) const
    {
        waitUntil([&] { return sent(itype) > 0; });
        const auto request = gateway.lastRequest(itype);
        return request ? *request : GatewayRequest();
    }

    static QVRDBHelper *db() { return PelmoMainModule::mainModule()->dbModule(); }

    std::unique_ptr<GatewayAttendance> attendance;
    std::unique_ptr<GatewayMessages> messages;
    std::unique_ptr<GatewayAttendRank> rank;
};
