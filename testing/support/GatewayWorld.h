#pragma once

// The seeded world of the fake gateway: one company, its members, and canned
// answers by request code, read from a JSON file such as testing/world.json:
//
//   { "company": { "coId": ..., "coName": ..., "coLogo": ... },
//     "members": [ { "mid": ..., "mNo": ..., "mName": ..., "mobile": ...,
//                    "email": ..., "pwd": <md5 of md5 of the password>,
//                    <any further session fields> } ],
//     "answers": { "312": { "ret": 0, ... } },
//     "files": [ { "key": ..., "file": <path beside the world file>,
//                  "mime": ..., "videoStill": true|false } ] }
//
// Each file is served and looked up under its key; the one marked
// "videoStill" is the still a video upload is answered with. Files are read
// by load(); a world given to loadJson() alone keeps them unread.
//
// Keys that begin with "_" are notes for people and never reach an answer.

#include <QJsonObject>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

struct GatewayRequest;

class GatewayWorld {
public:
    bool load(const QString &path, QString *error = nullptr);
    bool loadJson(const QJsonObject &world, QString *error = nullptr);

    QJsonObject json() const { return m_world; }
    QJsonObject company() const;
    // The member whose account number, phone number or e-mail address is loginName.
    QJsonObject memberByLoginName(const QString &loginName) const;
    QJsonObject memberById(const QString &mid) const;
    // Everyone in the world's company, as every answer knows them: the
    // seeded members who joined it, then the generated colleagues of the
    // "generate" section (see GatewayContacts); member id -> name.
    static QHash<QString, QString> companyPeople(const QJsonObject &world);
    // Whether the member id is one of the seeded members, who can log in.
    static bool isSeededMember(const QJsonObject &world, const QString &mid);
    QMap<int, QJsonObject> answers() const { return m_answers; }
    struct File {
        QString key;
        QByteArray data;
        QString mime;
        bool videoStill = false;
    };
    QList<File> files() const { return m_files; }
    // The world with every "fileSize" of a stored file made its real size.
    static QJsonObject withFileSizes(const QJsonObject &world, const QList<File> &files);

    // Account-and-password login (request 202): checks "loginNo" and the
    // password digest "pwd" and answers the session record. On success mid
    // and sessionKey tell whom the session key belongs to.
    QJsonObject login(const GatewayRequest &request, QString *mid, QString *sessionKey) const;
    // The success answer of a login as that member (the other login codes
    // answer the same way).
    QJsonObject sessionAnswer(const QJsonObject &member, const GatewayRequest &request, QString *mid,
                              QString *sessionKey) const;

private:
    QJsonObject m_world;
    QMap<int, QJsonObject> m_answers;
    QList<File> m_files;
    QString m_folder;  // where "files" paths are read from
};
