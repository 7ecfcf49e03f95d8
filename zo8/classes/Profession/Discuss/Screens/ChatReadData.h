#pragma once

// One member in the readers' or non-readers' list of a read notice: the
// colleague record plus when he read it. Never stored.

#include "Core/Model/Contact/CompanyContactData.h"

class ChatReadData : public CompanyContactData {
    Q_GADGET
    QVR_MODEL(ChatReadData)
    Q_PROPERTY(QString gmtCreate MEMBER gmtCreate)
public:
    QString gmtCreate;  // milliseconds since 1970, as text
};
