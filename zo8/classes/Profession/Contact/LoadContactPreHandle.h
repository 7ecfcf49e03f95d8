#pragma once

// Looks at every server answer before its caller does, collects the member
// ids the contact store does not hold, and fetches them with one blocking
// request 320, so that the caller's completion finds every person locally.
// The member and friend list loads are skipped, and so are ids a earlier
// successful fetch left out (the server does not know them).

#include "Network/QVRNetworkResponseHandleProtocol.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class ContactModule;

class LoadContactPreHandle : public QVRNetworkResponseHandleProtocol {
public:
    // `module` null: the process's contact module at each call.
    explicit LoadContactPreHandle(ContactModule *module = nullptr);

    bool handle(const QVRResponsePtr &response, const QVRJsonModelPtr &param) override;
    // Appends the unknown member ids found in the value, each once.
    void addMid(const QVariant &value, QStringList &mids) const;
    // 32 characters, each 0-9 or a-z.
    static bool _isMid(const QString &text);

private:
    void addMid(const QVariant &value, const QString &coId, QStringList &mids) const;
    ContactModule *module() const;

    ContactModule *m_module;
};
