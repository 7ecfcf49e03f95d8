#pragma once

// The company feature switches (request 388).

#include <QString>

class PelmoPlugManagerProtocol {
public:
    virtual ~PelmoPlugManagerProtocol() = default;
    // Fetches and stores the switches of a company, or of every company for
    // a null id.
    virtual void plugManage(const QString &coId) = 0;
};
