#pragma once

// Generated people for the fake gateway, tests and benchmarks: Chinese
// names drawn by surname frequency (polyphone and compound surnames
// included) with their pinyin and initials, 32-character lower-case member
// ids, mobiles, e-mail addresses and departments. The same seed always
// gives the same people, on every platform.

#include <QJsonObject>
#include <QList>
#include <QString>

#include <cstdint>

struct GeneratedPerson {
    QString mid;
    QString mName;
    QString pinyin;        // "zhangwei", "ouyangxiaoming"
    QString name_acronym;  // "zw", "oyxm"
    QString mobile;
    QString email;
    qint64 departmentId = 0;
    QString departmentName;
    int orderNum = 0;
    int status = 1;  // mostly 1; a few 3 (hidden) and 2 or 4 (left)

    // The member object of a server answer; coId when not empty.
    QJsonObject toJson(const QString &coId = QString()) const;
};

struct GeneratedDepartment {
    qint64 departmentId = 0;
    QString name;
};

class WorldGenerator {
public:
    explicit WorldGenerator(quint64 seed);

    // `count` people; the same seed and count give the same list, and a
    // longer list starts with the shorter one.
    QList<GeneratedPerson> people(int count, bool withLeavers = true);
    static QList<GeneratedDepartment> departments();

    struct Surname {
        QString text;
        QString reading;   // syllables joined
        QString initials;  // one letter per character
        int weight = 0;
    };
    // The surname table the client also uses.
    static const QList<Surname> &surnames();

private:
    quint64 next();
    quint64 below(quint64 bound) { return next() % bound; }

    quint64 m_state;
    int m_serial = 0;
};
