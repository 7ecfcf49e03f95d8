#include "CRMRegistration.h"

#include "Profession/CRM/Admin/CRMAdminRequests.h"
#include "Profession/CRM/Form/CRMClientNewOrEditTabelViewController.h"
#include "Profession/CRM/Form/CRMLinkMansInfoViewController.h"
#include "Profession/CRM/Form/CRMPhoneViewController.h"
#include "Profession/CRM/Periphery/CRMPeripheryRegistration.h"
#include "Profession/CRM/Screens/CRMBatchTransmitViewController.h"
#include "Profession/CRM/Screens/CRMMyLientListcViewController.h"
#include "Profession/CRM/Screens/CRMSearchViewController.h"
#include "Profession/CRM/Visit/Editor/CRMNewVisitAndFollowRegisterViewController.h"

#include "Core/Screens/ControllerManager.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/ServiceParam.h"
#include "Profession/Message/Sender/OutboxSentLookup.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <QtGlobal>

namespace {

// The client's name inside the request's "customer" text.
QString customerNameOf(const QJsonObject &request)
{
    const QJsonObject customer =
        QJsonDocument::fromJson(OutboxSentLookup::textOf(request.value("customer")).toUtf8()).object();
    return OutboxSentLookup::textOf(customer.value("customerName"));
}

bool sameCustomer(const QJsonObject &client, const QJsonObject &request, const PelmoMsgSenderModel &)
{
    return OutboxSentLookup::textOf(client.value("customerName")) == customerNameOf(request);
}

// An edited client shows every plain field the request sent (its name may
// be kept, so the name alone cannot tell the edit was applied). The
// chosen items come back in the server's own form and are not compared.
bool showsCustomer(const QJsonObject &client, const QJsonObject &request, const PelmoMsgSenderModel &)
{
    const QJsonObject sent =
        QJsonDocument::fromJson(OutboxSentLookup::textOf(request.value("customer")).toUtf8()).object();
    for (const char *field : {"customerName", "busiStatus", "addr", "summary", "areaId"}) {
        if (sent.contains(QLatin1String(field))
            && OutboxSentLookup::textOf(client.value(QLatin1String(field)))
                   != OutboxSentLookup::textOf(sent.value(QLatin1String(field))))
            return false;
    }
    return true;
}

// The contact person the request sends is among the client's as sent:
// every field it sends (and the id, for an edit). An edit keeps the
// person's id, name and number, so those alone cannot tell it was applied.
bool hasLinkMan(const QJsonObject &client, const QJsonObject &request, const PelmoMsgSenderModel &)
{
    const QJsonObject sent =
        QJsonDocument::fromJson(OutboxSentLookup::textOf(request.value("linkMans")).toUtf8()).object();
    const QString id = OutboxSentLookup::textOf(request.value("linkManId"));
    const QJsonArray people =
        QJsonDocument::fromJson(OutboxSentLookup::textOf(client.value("linkMans")).toUtf8()).array();
    for (const QJsonValue &v : people) {
        const QJsonObject person = v.toObject();
        if (!id.isEmpty() && OutboxSentLookup::textOf(person.value("linkManId")) != id)
            continue;
        bool same = true;
        for (auto field = sent.constBegin(); same && field != sent.constEnd(); ++field)
            same = OutboxSentLookup::textOf(person.value(field.key())) == OutboxSentLookup::textOf(field.value());
        if (same)
            return true;
    }
    return false;
}

// Ids as a set: the server may keep them in another order.
QStringList idsOf(const QJsonValue &value)
{
    QStringList ids = OutboxSentLookup::textOf(value).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString &id : ids)
        id = id.trimmed();
    ids.sort();
    ids.removeDuplicates();
    return ids;
}

// The option values of a saved list (the request's "info" text, or the
// listed options), in order of value.
QStringList optionValues(const QJsonArray &options)
{
    QStringList values;
    for (const QJsonValue &v : options)
        values.append(OutboxSentLookup::textOf(v.toObject().value("dictValue")));
    values.sort();
    return values;
}

void registerAdminLookups()
{
    // A permission save sets the member's range: the server holds it when
    // the company's permissions show his with the range sent. The list, not
    // the member's own entry: that one is refused while he has none yet, so
    // a first save could never be told apart from an unanswered look-up. A
    // range beyond the first page reads as not held, and setting it again
    // makes nothing twice.
    OutboxSentLookup::Match range;
    range.requestCode = 1520;
    range.listCode = 1518;
    range.list = [](ServiceParam &param, const QJsonObject &) {
        param.put(QStringLiteral("page"), QStringLiteral("1"));
        param.setSize(100);
    };
    range.same = {{QStringLiteral("empId"), QStringLiteral("mid")}};
    range.also = [](const QJsonObject &item, const QJsonObject &request, const PelmoMsgSenderModel &) {
        return idsOf(item.value("mids")) == idsOf(request.value("mids"))
               && idsOf(item.value("dpIds")) == idsOf(request.value("scDpIds"));
    };
    OutboxSentLookup::install(CRMAdminRequests::kPermissionOutboxKind, range);

    // An option save replaces the item's options: they read as sent.
    for (const auto &[save, options] : {std::pair{1529, 1528}, std::pair{1826, 1825}}) {
        OutboxSentLookup::Match saved;
        saved.requestCode = save;
        saved.listCode = options;
        saved.whole = true;
        saved.list = [](ServiceParam &param, const QJsonObject &request) {
            param.put(QStringLiteral("dictKey"), OutboxSentLookup::textOf(request.value("dictKey")));
        };
        saved.also = [](const QJsonObject &listed, const QJsonObject &request, const PelmoMsgSenderModel &) {
            const QJsonArray sent =
                QJsonDocument::fromJson(OutboxSentLookup::textOf(request.value("info")).toUtf8()).array();
            return optionValues(listed.value("list").toArray()) == optionValues(sent);
        };
        OutboxSentLookup::install(CRMAdminRequests::kOptionOutboxKind, saved);
    }
}

}  // namespace

void CRMRegistration::registerWithHub()
{
    registerAdminLookups();

    // A new client among the member's newest clients; an edit shows in the
    // client itself.
    OutboxSentLookup::Match made;
    made.requestCode = 1500;
    made.listCode = 1501;
    made.list = [](ServiceParam &param, const QJsonObject &request) {
        param.put(QStringLiteral("fMid"), OutboxSentLookup::textOf(request.value("mid")));
        param.put(QStringLiteral("orderType"), QStringLiteral("1"));
        param.put(QStringLiteral("page"), QStringLiteral("1"));
        param.setSize(20);
    };
    made.madeAt = QStringLiteral("gmtCreate");
    made.also = sameCustomer;
    OutboxSentLookup::install(CRMClientNewOrEditTabelViewController::kOutboxKind, made);
    OutboxSentLookup::install(CRMPhoneViewController::kImportOutboxKind, made);
    OutboxSentLookup::Match edited = OutboxSentLookup::shownIn(1502, QStringLiteral("customerId"), {});
    edited.requestCode = 1503;
    edited.also = showsCustomer;
    OutboxSentLookup::install(CRMClientNewOrEditTabelViewController::kOutboxKind, edited);

    // A contact person shows in the client's detail.
    for (const int code : {1507, 1504}) {
        OutboxSentLookup::Match person = OutboxSentLookup::shownIn(1502, QStringLiteral("customerId"), {});
        person.requestCode = code;
        person.also = hasLinkMan;
        OutboxSentLookup::install(CRMLinkMansInfoViewController::kOutboxKind, person);
    }

    // A server draft is listed by no request: a sync cut off before its
    // answer is kept, not sent again, so no second draft is made; the draft
    // stays on the device.
    OutboxSentLookup::Match draft;
    draft.requestCode = 1508;
    draft.when = [](const QJsonObject &request) {
        return OutboxSentLookup::textOf(request.value("msgType")) == QLatin1String("1");
    };
    OutboxSentLookup::install(CRMNewVisitAndFollowRegisterViewController::kOutboxType, draft);

    // A visit or follow-up record carries the time the member gave it: the
    // member's records of the client show it with that time and text.
    OutboxSentLookup::Match recorded;
    recorded.listCode = 1509;
    recorded.list = [](ServiceParam &param, const QJsonObject &request) {
        param.put(QStringLiteral("oid"), OutboxSentLookup::textOf(request.value("mid")));
        param.put(QStringLiteral("customerId"), OutboxSentLookup::textOf(request.value("customerId")));
        param.setSize(20);
    };
    recorded.same = {{QStringLiteral("customerId"), QStringLiteral("customerId")},
                     {QStringLiteral("recordDate"), QStringLiteral("recordDate")},
                     {QStringLiteral("content"), QStringLiteral("content")}};
    OutboxSentLookup::install(CRMNewVisitAndFollowRegisterViewController::kOutboxType, recorded);
}

void CRMRegistration::registerScreens()
{
    // The library may be static: its pictures join the program here.
    Q_INIT_RESOURCE(CRMImages);
    ControllerManager::registerScreen<CRMMyLientListcViewController>(CRMMyLientListcViewController::kIdentifier);
    ControllerManager::registerScreen<CRMSearchViewController>(CRMSearchViewController::kIdentifier);
    ControllerManager::registerScreen<CRMBatchTransmitViewController>(CRMBatchTransmitViewController::kIdentifier);
    ControllerManager::registerScreen<CRMClientNewOrEditTabelViewController>(
        CRMClientNewOrEditTabelViewController::kIdentifier);
    ControllerManager::registerScreen<CRMPhoneViewController>(CRMPhoneViewController::kIdentifier);
    ControllerManager::registerScreen<CRMLinkMansInfoViewController>(CRMLinkMansInfoViewController::kIdentifier);
    CRMPeripheryRegistration::registerScreens();
}
