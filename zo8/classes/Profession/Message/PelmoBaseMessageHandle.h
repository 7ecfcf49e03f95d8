#pragma once

// The base of every feature's incoming-message handler: names the feature
// and takes nothing. A handler overrides handle() (and, for whole groups,
// respondsToGroupHandle() and groupHandle()); apart from moduleType it keeps
// no state.

#include "Core/Hub/PelmoMessageHandleProtocol.h"

#include <QtGlobal>

class PelmoBaseMessageHandle : public PelmoMessageHandleProtocol {
public:
    explicit PelmoBaseMessageHandle(quint64 moduleType = 0) : m_moduleType(moduleType) {}

    int moduleType() const override { return int(m_moduleType); }
    bool handle(const Message &message) override;

    // The message's type as a number (0 for none or text that is not one).
    static int btypeOf(const Message &message);

private:
    quint64 m_moduleType;
};
