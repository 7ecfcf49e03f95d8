#pragma once

// File-system answers of the fake gateway: the company's folders and files
// and one own tree per member.
//   1115  a page of a folder ("docParentId", none: the root), "page" from 1
//         and "size"; "keyword" at the root searches the whole tree. Own
//         files ("ownType" 1) are the asking member's; company files need
//         membership of the named company. Folders come first. Each entry
//         carries the asking member's "isManager" ("1" when he manages the
//         folder or one above it, or his role is 3 or more; else "2"),
//         "isView" and "isDown" ("2" in a folder that keeps him from
//         seeing or downloading). A private folder whose view list does
//         not name him (nor his department), that he does not manage, and
//         all below it are left out of his lists and searches, and reading
//         inside it is refused.
//   1101  a new folder ("classifyPid", none: the root; "classifyName";
//         "classifyType" 1 own, 2 company): {"object": {"classify_id"}}
//   1102, 1112  rename a folder ("classifyId", "classifyName") or a file
//         ("documentId", "documentName")
//   1104, 1113  delete a folder or a file (kept, marked deleted)
//   1119, 1132  move a folder or a file one place ("orderNum" -1 or 1)
//         among its kind in its folder
//   1111  the upload list's business request with "documentType" files the
//         uploaded "fiUrls" into "classifyId" (its rights checked) and is
//         then answered by the handler installed before (the outbox's);
//         without "documentType" it goes to that handler alone.
//   1130  deleted entries of the company ("ownType" 1: own), newest first,
//         "modifyMid"/"modifyDate" the deleting member and time
//   1131  restore ("docId"): a manager of the folder or role 3 and above
//   1116  a company folder's rights ("classifyId"), to members of its
//         company: "isPublic", "managerList" (its own managers), "downList"
//         and "viewList" (person entries with a numeric "type", department
//         entries with a text one, {"type": 3} when everyone holds it),
//         "downAll", "viewAll", "modifyMid", "createMid", "cDate"
//   1117  replaces them ("classifyId", "isPublic", "managers" as ids each
//         followed by a comma, "downs" and "views" as JSON array texts);
//         refused for a caller who manages neither the folder nor the
//         company (role 3), for no manager, for people or departments
//         outside the company and for entries of an unknown type. Each save
//         adds a change entry worded here and sends 2140 to every member
//         whose rights on the folder changed: naming the folder to one who
//         may still see it, naming none to one who may no longer.
// A file of the tree is served (fileUrl.do, downloads) only to a member who
// may have it through one of its entries: his own, or a company file he may
// see and download.
//   1118  a folder's change entries, newest first, after "nextId" (an entry
//         id, 64-bit), "size" of them; its managers (or role 3) only
// Changing a company folder's content needs role 3 or more, or managing
// the folder (the root: role 2); own entries are their owner's. Unknown or
// foreign entries, an empty name, a name another folder (a file: another
// file) of the same folder carries ("名称已存在") and a missing right are
// refused with a message. Ids are 64-bit.
//
// World section "fileSystem":
//   {"company": [folder...], "companyFiles": [file keys],
//    "own": {"<mid>": {"folders": [folder...], "files": [file keys]}}}
//   folder: {"name", "from", "managers": [mids], "noDown": [mids],
//            "folders": [folder...], "files": [file keys],
//            "public": "2" (private; default "1"), "downAll"/"viewAll": "2"
//            (only the listed; default "1"), "downs"/"views": [{"mid"} or
//            {"dpId"}], "history": [{"daysAgo", "from", "lines":
//            [[item, detail]...]}]}
// "schedule": [{"afterSeconds", "from", "folder", "addManager": mid,
// "grantDownload": mid, "public"}] are other members' saves, applied (and
// announced) at the first reading of the tree or the rights once due.
// A private folder keeps members who are not in its download list (nor
// manage it) from downloading, as "noDown" does.
// Every company has its own tree: the world's company the seeded one, a
// company made through 创建企业 an empty one at first, its members and
// roles given by setCompanyRoles().
// Install after loadWorld() and GatewayFiles.

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class FakeGateway;
class GatewayMessages;

class GatewayFileSystem {
public:
    static constexpr qint64 kFirstFolderId = 7000000001LL;
    static constexpr qint64 kFirstFileId = 7100000001LL;
    static constexpr qint64 kFirstHistoryId = 8800000001LL;
    // Department ids of a company -> names (for checking and wording).
    using DepartmentLookup = std::function<QHash<QString, QString>(const QString &coId)>;
    // The active members of a company the world does not seed -> their
    // role (3 super administrator ... 1 member).
    using CompanyRoles = std::function<QHash<QString, int>(const QString &coId)>;

    explicit GatewayFileSystem(FakeGateway &gateway);
    ~GatewayFileSystem();

    void install();
    // Rights changes are announced (2140) through these messages.
    void useMessages(GatewayMessages &messages);
    void setDepartmentLookup(DepartmentLookup lookup);
    // Without it only the world's company has a company tree.
    void setCompanyRoles(CompanyRoles roles);
    // The entry as stored (rights not computed); empty when there is none.
    QJsonObject entry(const QString &docId) const;
    // Whether the member may hand the file under this key on: his own, or a
    // company file he may see and download.
    bool mayHandOn(const QString &mid, const QString &key) const;
    // The id of the first entry of that name, company tree first.
    QString idOf(const QString &name) const;
    // What a restart keeps (GatewayStateFile): the entries and next ids.
    QJsonObject saveState() const;
    void restoreState(const QJsonObject &state);

private:
    struct State;
    FakeGateway &m_gateway;
    GatewayMessages *m_messages = nullptr;
    std::shared_ptr<State> m_state;
};
