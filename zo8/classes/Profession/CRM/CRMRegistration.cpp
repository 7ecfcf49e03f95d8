#include "CRMRegistration.h"

#include "Profession/CRM/Form/CRMClientNewOrEditTabelViewController.h"
#include "Profession/CRM/Form/CRMLinkMansInfoViewController.h"
#include "Profession/CRM/Form/CRMPhoneViewController.h"
#include "Profession/CRM/Periphery/CRMPeripheryRegistration.h"
#include "Profession/CRM/Screens/CRMBatchTransmitViewController.h"
#include "Profession/CRM/Screens/CRMMyLientListcViewController.h"
#include "Profession/CRM/Screens/CRMSearchViewController.h"

#include "Core/Screens/ControllerManager.h"
#include "Core/Network/ServiceParam.h"
#include "Profession/Message/Sender/OutboxSentLookup.h"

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

bool sameCustomer(const QJsonObject &client, const QJsonObject &request)
{
    return OutboxSentLookup::textOf(client.value("customerName")) == customerNameOf(request);
}

}  // namespace

void CRMRegistration::registerWithHub()
{
    // A new client among the member's newest clients; an edit shows in the
    // client itself.
    OutboxSentLookup::Spec made;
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
    OutboxSentLookup::Spec edited;
    edited.requestCode = 1503;
    edited.listCode = 1502;
    edited.single = true;
    edited.list = [](ServiceParam &param, const QJsonObject &request) {
        param.put(QStringLiteral("customerId"), OutboxSentLookup::textOf(request.value("customerId")));
    };
    edited.same = {{QStringLiteral("customerId"), QStringLiteral("customerId")}};
    edited.also = sameCustomer;
    OutboxSentLookup::install(CRMClientNewOrEditTabelViewController::kOutboxKind, edited);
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
