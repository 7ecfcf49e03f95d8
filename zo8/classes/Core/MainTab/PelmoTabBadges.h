#pragma once

// The numbers on the tab badges and the program's icon, the one-time
// welcome of a member's first entry, and the text size the member chose.
//
// Badge kinds: 1 contacts tab (friend applications, check results and
// recommendations: message-centre categories 20, 21, 22, any company),
// 2 work tab (colleague-circle categories 1 and 2 in the current company;
// a dot for an unread uncounted category-1 message), 3 "me" tab
// (work-circle categories 18 and 19; a dot for category 18). Counted are
// the member's stored received messages that are unread and of warn type 1.

#include <QString>

class PelmoMainModule;

class PelmoTabBadges {
public:
    static constexpr int kContacts = 1;
    static constexpr int kWork = 2;
    static constexpr int kSetting = 3;
    static constexpr quint64 kDefaultFontSize = 16;

    explicit PelmoTabBadges(PelmoMainModule *hub);

    // The value badge `kind` should show (0 for other kinds).
    int badgeValue(int kind) const;
    // Sets that badge, then the icon badge (any kind, other values too).
    void updateBottomBadge(int kind);
    // The icon and push badge from the receive module's total.
    void updateIconBadge();
    // Push badge reset, icon badge 1 then 0.
    static void resetBadge();
    // Push badge and icon badge to a number.
    static void setBadge(qint64 number);

    // Once per member: the welcome chat message from the customer-service
    // friend (status 4), when that friend is stored.
    void firstEnterApp();
    static QString welcomeText();

    // The hub member's chosen text size; 16 when never chosen.
    quint64 getCurrentSelectFontSize() const;
    // The stored chosen size of a member; 16 when none. The one reading of
    // the preference (screens scale through ChosenFontScale).
    static quint64 fontSizeOf(const QString &mid);

private:
    int count(const QString &condition, const QVariantList &values) const;

    PelmoMainModule *m_hub;
};
