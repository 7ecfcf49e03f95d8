#pragma once

// One member in a notice's readers' or non-readers' page: the colleague
// record plus his name and reading date as the server gives them. Only the
// member id is used; the row shows the stored contact. Never stored.

#include "Core/Model/Contact/CompanyContactData.h"

class NoticeReadedManData : public CompanyContactData {
    Q_GADGET
    QVR_MODEL(NoticeReadedManData)
    Q_PROPERTY(QString mbName MEMBER mbName)
    Q_PROPERTY(QString readDate MEMBER readDate)
public:
    QString mbName;
    QString readDate;
};
