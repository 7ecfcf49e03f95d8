#include "CRMHistoryAmendLogViewController.h"

#include "Profession/CRM/Screens/CRMClientRequests.h"

#include "Core/Network/ServiceParam.h"

CRMHistoryAmendLogViewController::CRMHistoryAmendLogViewController(QWidget *parent)
    : CRMPurviewHistoryViewController(parent)
{
}

CRMHistoryAmendLogViewController::~CRMHistoryAmendLogViewController() = default;

std::shared_ptr<ServiceParam> CRMHistoryAmendLogViewController::pageParam() const
{
    auto param = ServiceParam::param(kLoadCode, CRMClientRequests::companyOf(this));
    param->put(QStringLiteral("customerId"), m_customerId);
    return param;
}
