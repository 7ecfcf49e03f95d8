#pragma once

// Mentions in the texts members send: the client writes a person as
// "@[name:account]" (account number, else mobile, else e-mail), a department
// as "@[name：id]" and a label as "@[标签：title：id]" (full-width colons).
// The server shows readers "@name" and tells the people mentioned.

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

class GatewayNames;

class GatewayMentions {
public:
    // Everyone of the world's company, with the accounts a token may name.
    explicit GatewayMentions(const QJsonObject &world);

    struct Resolved {
        QString text;       // every token as "@name"
        QStringList mids;   // the people the tokens named, in text order, once each
    };
    Resolved resolve(const QString &content) const;
    // The people a resolved text names, as entries carry them ("atmans"):
    // [{"mid", "mName"}], in text order, each under his name as it is now.
    QJsonArray people(const Resolved &text, const GatewayNames &current) const;

private:
    QHash<QString, QString> m_names;      // member id -> name
    QHash<QString, QString> m_byAccount;  // mNo, mobile or e-mail -> member id
    QHash<QString, QStringList> m_byName;  // name -> member ids
};
