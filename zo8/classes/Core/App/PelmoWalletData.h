#pragma once

// What the red-packet and wallet platform holds of the member: his name and
// avatar (refreshed when they may have changed) and the wallet token from
// the program's server (request 2217), renewed every 14 days or whenever it
// is missing. The token is a credential and lives in the keychain.

#include <QString>

class PelmoMainModule;

class PelmoWalletData {
public:
    static constexpr qint64 kTokenRequest = 2217;
    static constexpr qint64 kTokenRenewDays = 14;

    explicit PelmoWalletData(PelmoMainModule *hub);

    void updateJRMFIconForced(bool forced);
    void getGrmfTokenFromSever();
    void checkUpDataFromServerTokenGrmf();

    // The member's stored wallet token (empty when none).
    static QString walletToken(const QString &mid);

private:
    PelmoMainModule *m_hub;
};
