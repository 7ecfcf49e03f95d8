#pragma once

// A big account for the benchmarks of how cost grows with what is stored:
// colleagues over many departments, friends, one-to-one chats and
// discussions with their stored messages (a few very long ones), tasks,
// approvals and received feature messages of one member in one company.
// The same seed and sizes always give the same account.
//
// `fill` writes it straight into the tables of a database file that the
// client created (its own table and column names), in one transaction, so
// that the client reads the rows as its own.

#include <QList>
#include <QString>
#include <QStringList>

struct BigAccountSizes {
    int colleagues = 50000;
    int departments = 500;
    int friends = 3000;
    int chats = 1800;        // one-to-one conversations
    int discussions = 200;   // the rest of the 2,000 conversations
    int messages = 200000;   // stored chat and discussion messages
    int longChats = 2;       // conversations of `longLength` messages each
    int longDiscussions = 2;
    int longLength = 20000;
    int tasks = 5000;
    int approvals = 1000;
    int featureMessages = 20000;

    // The sizes divided by `divisor` (at least one of each, the long
    // conversations among them).
    BigAccountSizes divided(int divisor) const;
};

class BigAccountGenerator {
public:
    explicit BigAccountGenerator(quint64 seed, const BigAccountSizes &sizes = {});

    const BigAccountSizes &sizes() const { return m_sizes; }

    // The account of member `mid` in company `coId` into the database file
    // at `path`, whose tables the client made, each row with the key its
    // record builds. The company, departments and colleagues a login stored
    // already stay as they are; local message keys start above the stored
    // ones. False, with the reason, when a table or column is missing or a
    // write fails; nothing is kept then.
    bool fill(const QString &path, const QString &mid, const QString &coId, QString *error = nullptr) const;

    // Partners of the chats, long ones first; ids of the discussions, long
    // ones first.
    QStringList chatPartners() const;
    QStringList discussionIds() const;
    // Messages stored in the n-th chat or discussion of those lists (the
    // last of each holds 20 when there are short ones).
    int chatLength(int n) const;
    int discussionLength(int n) const;
    // The colleagues' member ids in the order of `WorldGenerator(seed)`.
    QStringList colleagueIds() const;

private:
    int shortLength(int n, bool chat) const;

    quint64 m_seed;
    BigAccountSizes m_sizes;
};
