#pragma once

// Contact answers of the fake gateway: the member look-up by ids (320) over
// the seeded members, the generated colleagues of the world's company and
// the generated friends of each seeded member. The world's "generate"
// section asks for them:
//
//   "generate": { "seed": 28, "companyMembers": 200, "friendsPerMember": 12 }
//
// It also answers the list syncs from the same world: colleagues (801 full,
// 357 changed since "modifyTime"), departments (830, 832), each member's
// friends (1250, 1251), in pages of "size" by "page" with "total"; labels
// (1252, 1254) are empty unless a label feature takes them over. GET /local/contact_change?mid=..&mName=..
// (or &status=..) changes a colleague and advances his modification time.
// Friendships made here (addFriendship) join both friend lists.
//
// The world's "otherCompanies" entries ({"coId", "colleagues", "seed"}) are
// further companies of the seeded members with generated colleagues of
// their own, answered by the same requests. Any other company (one made
// through 创建企业 above all) is the directory's (GatewayCompanies): 801 and
// 357 list its joined members, placed in its departments, which start with
// none and are numbered from departmentIdBase(). Their departments are numbered
// apart from the world company's (a member keeps one row per department id).
//
// A colleague's page: 831 answers his full record in one company (job
// number, position, numbers, birthday, remark, labels the caller gave him,
// recent pictures from the world's "colleagueProfile" section), 1260 keeps
// the caller's labels for him, 383 changes his role and 382 removes him,
// each only as far as the caller's role allows; a change shows in 357.
//
// Install after loadWorld(); ids nobody has are left out of the answer.

#include "WorldGenerator.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class FakeGateway;

class GatewayContacts {
public:
    static constexpr int kMemberLookup = 320;
    static constexpr int kCompanyLoad = 801;
    static constexpr int kCompanyUpdate = 357;
    static constexpr int kDepartmentLoad = 830;
    static constexpr int kDepartmentUpdate = 832;
    static constexpr int kFriendLoad = 1250;
    static constexpr int kFriendUpdate = 1251;
    static constexpr int kLabelPeople = 1252;
    static constexpr int kLabels = 1254;
    static constexpr int kColleagueDetail = 831;
    static constexpr int kColleagueLabels = 1260;
    static constexpr int kRemoveColleague = 382;
    static constexpr int kColleagueRole = 383;

    explicit GatewayContacts(FakeGateway &gateway);
    ~GatewayContacts();

    // Generates from the world's "generate" section (nothing without one).
    void install();
    // Generates with explicit figures (tests, benchmarks).
    void install(quint64 seed, int companyMembers, int friendsPerMember);

    QString companyId() const;
    QList<GeneratedPerson> colleagues() const;
    QList<GeneratedPerson> friendsOf(const QString &mid) const;
    // Changes a colleague's name (and status when not 0) and advances his
    // modification time; false for an unknown id.
    bool changeColleague(const QString &mid, const QString &name, int status = 0);
    // The member object the look-up answers for an id; empty when unknown.
    QJsonObject member(const QString &mid) const;
    // A member's own profile change (name, avatar, signature, numbers):
    // shown by the look-up, and by his colleague and friend rows with a new
    // modification time when `stamp` (else a kept change being restored).
    void changeProfile(const QString &mid, const QJsonObject &fields, bool stamp = true);
    // Makes two known people friends of each other (both friend lists, with
    // a new modification time); false when either is unknown.
    bool addFriendship(const QString &a, const QString &b);
    bool isFriend(const QString &owner, const QString &mid) const;
    // Ends a friendship on both sides (rows leave both friend lists until a
    // new one is made); false when they were no friends.
    bool removeFriendship(const QString &a, const QString &b);
    // A member's friend rows as the friend syncs answer them.
    QJsonArray friendRows(const QString &owner) const;
    // Rewrites a member's friend rows before the friend syncs page them
    // (relations kept by another feature); rows may be added or changed.
    using FriendRowFilter = std::function<QJsonArray(const QString &owner, const QJsonArray &rows)>;
    void setFriendRowFilter(FriendRowFilter filter);
    // A modification time after every one handed out so far.
    QString nextTime();
    // Makes a person known to the look-ups (a member of no company).
    void addPerson(const QJsonObject &person);
    // Whether `mid` is a colleague of `owner` in a company of the world.
    bool isColleague(const QString &owner, const QString &mid) const;
    // `mid`'s row in company `coId` while he is an active member (not of
    // status 2 or 4); empty otherwise.
    QJsonObject activeColleague(const QString &coId, const QString &mid) const;
    // The labels `owner` gave `mid`, as label objects. Once set, the
    // colleague and friend rows (801, 357, 1250, 1251) and 831 carry them
    // as "labelList", and the labels 1260 keeps here are no longer read.
    using LabelLookup = std::function<QJsonArray(const QString &owner, const QString &mid)>;
    void setLabelLookup(LabelLookup lookup);
    // The labels as "labelList" text; null while no lookup is set.
    QString labelListOf(const QString &owner, const QString &mid) const;
    // The member whose mobile is exactly `mobile`; empty when none.
    QString memberWithMobile(const QString &mobile) const;
    // A member's role in the world's company (1 when none was given).
    int roleOf(const QString &mid) const;

    // The departments 830 and 832 answer for a company (the generator's
    // top-level ones until changed).
    QList<QJsonObject> departments(const QString &coId) const;
    // Adds a department row or replaces the one with its id; `stamp` gives
    // it a new modification time (832 then carries it), else the base time.
    void putDepartment(const QString &coId, QJsonObject row, bool stamp = true);
    // The rows 801 answers for the world's company.
    QList<QJsonObject> colleagueRows() const;
    // Puts a colleague of the world's company into a department (0: none),
    // with a new modification time when `stamp`; false for an unknown id.
    bool moveColleague(const QString &mid, qint64 departmentId, const QString &departmentName, bool stamp = true);
    // Further generated colleagues of the world's company.
    void addColleagues(const QList<GeneratedPerson> &people);
    // A person who joined the world's company: a colleague without a
    // department, with a new modification time (357 carries him); false
    // without an id or when he is a colleague already.
    bool joinColleague(const QJsonObject &person);

    // Companies this class does not generate (made through 创建企业, or
    // seeded without generated colleagues) are GatewayCompanies': their
    // joined members with their roles, and a role change (0: removes him).
    struct CompanyDirectory {
        std::function<std::optional<QHash<QString, int>>(const QString &coId)> members;
        std::function<bool(const QString &coId, const QString &mid, int role)> setRole;
    };
    void setCompanyDirectory(CompanyDirectory directory);
    // The one rule of every administrative request: `mid`'s role in company
    // `coId` while he is an active member of it (1 member, 2 department
    // administrator, 3 super administrator, 4 administrator); 0 otherwise.
    int roleIn(const QString &mid, const QString &coId) const;
    // The active members of company `coId` with their roles by that rule.
    QHash<QString, int> rolesIn(const QString &coId) const;
    // The colleague rows 801 answers for any company.
    QList<QJsonObject> colleagueRowsOf(const QString &coId) const;
    // Puts a colleague of any company into one of its departments (0: none),
    // with a new modification time; false when he is none of its members.
    bool moveColleagueIn(const QString &coId, const QString &mid, qint64 departmentId, const QString &departmentName);
    // A member joined a directory company or left it: his row there takes a
    // new modification time, so that 357 carries him in (or, as status 2, out).
    void stampMembership(const QString &coId, const QString &mid, bool joined);
    // Above every department id of the world: where a directory company's
    // department ids start, apart from every other company's.
    qint64 departmentIdBase(const QString &coId) const;

    // What a restart keeps (GatewayStateFile): the departments and
    // colleague rows changed while running, the friendships made and ended,
    // the roles and the clock of modification times.
    QJsonObject saveState() const;
    void restoreState(const QJsonObject &saved);

    // Whether a caller of role `caller` may give a colleague of role
    // `target` the role `newRole` (0: remove him from the company).
    static bool mayManage(int caller, int target, int newRole);

private:
    // A company whose colleagues are generated here (the world's, "otherCompanies").
    bool hasGenerated(const QString &coId) const;
    // The joined members of a directory company; none for any other.
    std::optional<QHash<QString, int>> directoryMembers(const QString &coId) const;
    QJsonObject manageInDirectory(const QString &caller, const QString &coId, const QStringList &mids, int newRole);
    void installSync();
    void installColleaguePage();
    struct State;
    FakeGateway &m_gateway;
    std::shared_ptr<State> m_state;
};
