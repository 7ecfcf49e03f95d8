#include "CRMRegistration.h"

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

// The contact person the request sends is among the client's, by name
// and number (and by id for an edit).
bool hasLinkMan(const QJsonObject &client, const QJsonObject &request, const PelmoMsgSenderModel &)
{
    const QJsonObject sent =
        QJsonDocument::fromJson(OutboxSentLookup::textOf(request.value("linkMans")).toUtf8()).object();
    const QString id = OutboxSentLookup::textOf(request.value("linkManId"));
    const QJsonArray people =
        QJsonDocument::fromJson(OutboxSentLookup::textOf(client.value("linkMans")).toUtf8()).array();
    for (const QJsonValue &v : people) {
        const QJsonObject person = v.toObject();
        if ((id.isEmpty() || OutboxSentLookup::textOf(person.value("linkManId")) == id)
            && OutboxSentLookup::textOf(person.value("linkName")) == OutboxSentLookup::textOf(sent.value("linkName"))
            && OutboxSentLookup::textOf(person.value("linkMobile")) == OutboxSentLookup::textOf(sent.value("linkMobile")))
            return true;
    }
    return false;
}

}  // namespace

void CRMRegistration::registerWithHub()
{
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
    edited.also = sameCustomer;
    OutboxSentLookup::install(CRMClientNewOrEditTabelViewController::kOutboxKind, edited);

    // A contact person shows in the client's detail.
    for (const int code : {1507, 1504}) {
        OutboxSentLookup::Match person = OutboxSentLookup::shownIn(1502, QStringLiteral("customerId"), {});
        person.requestCode = code;
        person.also = hasLinkMan;
        OutboxSentLookup::install(CRMLinkMansInfoViewController::kOutboxKind, person);
    }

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
