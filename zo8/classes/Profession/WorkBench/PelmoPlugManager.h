#pragma once

// The company feature switches: fetched with request 388 and kept in the
// preferences as "1" (shown) or "2" (hidden) per member and company, plus
// one member-wide value each for red envelopes and the wallet (whether any
// of the member's companies offers them). The "close_" items invert the
// sense: an item in force hides the attendance part.

#include "Core/Hub/PelmoPlugManagerProtocol.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>

class PelmoMainModule;
class CoInfoData;

class PelmoPlugManager : public PelmoPlugManagerProtocol {
public:
    static constexpr qint64 kSwitches = 388;
    static constexpr qint64 kCompanies = 356;

    explicit PelmoPlugManager(PelmoMainModule *hub);

    void plugManage(const QString &coId) override;
    void plugShuntDecide(const QVariantMap &item) override;

    void redevnPlug(const QVariantMap &item);
    void WalletPlug(const QVariantMap &item);
    void closeAtteRank(const QVariantMap &item);
    void closeAttePraise(const QVariantMap &item);
    void closeAtteTime(const QVariantMap &item);
    // Every value of the member back to its default.
    void closePlugUserDefaults();

private:
    using KeyBuilder = QString (*)(const QString &mid, const QString &coId);
    void storeShown(const QVariantMap &item, KeyBuilder key);
    void storeClosed(const QVariantMap &item, KeyBuilder key);
    void storeMemberWide(KeyBuilder key, const QList<std::shared_ptr<CoInfoData>> &companies);

    PelmoMainModule *m_hub;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
