/*
 * Constructing a store installs it as the shared contact lookup and destroying it takes it out
 * again, so code under test reaches it through ContactNameLookupProtocol. The two overridden
 * lookups read the same containers by different rules: one wants company and name together, the
 * other matches names alone and logs each question.
 */
#pragma once

// A contact store for text tests: names by company, friends and cached
// members set by the test; records every name it was asked about.

#include "component/text/ContactNameLookupProtocol.h"

#include <QHash>
#include <QStringList>

class FakeContactStore : public ContactNameLookupProtocol {
public:
    FakeContactStore() { setShared(this); }
    ~FakeContactStore() override { setShared(nullptr); }

    void addColleague(const QString &coId, const QString &name, const QString &mid)
    {
        // A key reads "2001|李娜", so one name can exist in two companies; adding it twice in the
        // same company keeps the later mid.
        colleagues.insert(coId + QLatin1Char('|') + name, ContactNameEntry{mid, name, 1});
    }
    void addOther(const QString &name, const QString &mid, int source)
    {
        others.insert(name, ContactNameEntry{mid, name, source});
    }
    void addDepartment(const QString &name) { departments << name; }

    std::optional<ContactNameEntry> getContactByName(const QString &name, const QString &coId) const override
    {
        // An empty company skips the colleagues, and a miss there still falls through to the
        // others.
        if (!coId.isEmpty()) {
            const auto it = colleagues.constFind(coId + QLatin1Char('|') + name);
            if (it != colleagues.constEnd())
                return *it;
        }
        const auto other = others.constFind(name);
        if (other != others.constEnd())
            return *other;
        return std::nullopt;
    }
    bool isKnownName(const QString &userMid, const QString &name) const override
    {
        // Logged before the answer is known, so names nobody has are recorded too.
        asked << userMid + QLatin1Char(':') + name;
        if (departments.contains(name) || others.contains(name))
            return true;
        for (const ContactNameEntry &entry : colleagues)
            if (entry.displayName == name)
                return true;
        return false;
    }

    QHash<QString, ContactNameEntry> colleagues;
    QHash<QString, ContactNameEntry> others;
    QStringList departments;
    mutable QStringList asked;
};
