#pragma once

// One stored change to one feature record, announced once after it was
// committed, whoever made it: the member himself, another member whose
// message was just stored, or a pull. Screens that show the record follow
// it: a shown screen reloads at once, a hidden one (below the top screen, in
// another tab) the next time it is shown.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace PelmoRecordChange {

inline const QString kNotification = QStringLiteral("PelmoRecordChangedNotification");
// userInfo keys of the notification.
inline const QString kKindKey = QStringLiteral("kind");
inline const QString kIdKey = QStringLiteral("id");

enum class Kind {
    Task = 1,
    Project,
    CostProject,
    Approval,
    Notice,
    Discussion,
    WorkCircle,
    ShareCircle,
    CRMClient,
    CRMRecord,
    CompanyFile,
    Attendance,
    Member,
    Friend,
    Company,
    // The company's client option lists, as stored for the client screens.
    CRMOptions,
};

// Safe from any thread; observers run on the main thread. An empty id means
// "some records of this kind" (a whole list changed).
void announce(Kind kind, const QString &id = {});

} // namespace PelmoRecordChange

// Held by a screen (a member, or a unique_ptr). For each announced change
// of one of its kinds for which `shows(kind, id)` answers true, it calls
// `reload` once: at once, coalesced to one call per event-loop turn, while the
// screen is visible; otherwise when the screen is next shown.
class PelmoRecordChangeFollower {
public:
    using Kind = PelmoRecordChange::Kind;
    using Shows = std::function<bool(Kind kind, const QString &id)>;
    using Reload = std::function<void()>;
    // Handed the ids changed since the last call, each once; an empty id
    // among them means "some records of the kind".
    using ReloadIds = std::function<void(const QStringList &ids)>;

    PelmoRecordChangeFollower(QWidget *screen, QList<Kind> kinds, Shows shows, Reload reload);
    PelmoRecordChangeFollower(QWidget *screen, QList<Kind> kinds, Shows shows, ReloadIds reload);
    // For a list that refreshes one changed row by itself: `follow` is handed
    // the id when one record changed since the last call, else an empty id
    // (several records, or some of the kind: the whole list reloads).
    static std::unique_ptr<PelmoRecordChangeFollower> followingOne(QWidget *screen, QList<Kind> kinds,
                                                                   std::function<void(const QString &id)> follow);
    // For rows that name people from their stored records (a colleague row,
    // a friend's remark): `redraw` runs after any of them was stored anew.
    static std::unique_ptr<PelmoRecordChangeFollower> followingPeople(QWidget *screen, Reload redraw);
    ~PelmoRecordChangeFollower();
    PelmoRecordChangeFollower(const PelmoRecordChangeFollower &) = delete;
    PelmoRecordChangeFollower &operator=(const PelmoRecordChangeFollower &) = delete;

    // Whether a change arrived while the screen was hidden and is still to be
    // followed (the follower takes it itself when the screen shows).
    bool isPending() const;

private:
    struct Private;
    Private *d;
};
