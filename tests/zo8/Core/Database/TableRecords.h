/*
 * Gives the database tests small typed rows. The table a row goes to is chosen by its
 * getTableName(), and its extra columns are the properties it declares on top of the base. A class
 * is found through the table list only after it has been registered with DatabaseConfiguration
 * under a listed table.
 */
#pragma once

// Stand-ins for record classes of later features, stored in the tables the
// database configuration names. They carry only the record base's columns
// (and the received message's three), so they fit the real tables too once
// the real classes take them over.

#include "Core/Model/BaseData.h"

// Common base of the rows; it names no table, so it is not registered itself.
class TableRow : public BaseData {
    Q_GADGET
    QVR_MODEL(TableRow)
};

class ReceivedRow : public TableRow {
    Q_GADGET
    QVR_MODEL(ReceivedRow)
    Q_PROPERTY(QString readed MEMBER readed)
    Q_PROPERTY(QString warn_type MEMBER warn_type)
    Q_PROPERTY(QString msgType MEMBER msgType)
public:
    // The clean-up after an update selects by these three fields, taking unread rows, marked 0
    // here, with warn_type 1 and message type 3 or 4.
    QString readed = QStringLiteral("0");
    QString warn_type;
    QString msgType;
    QString getTableName() const override { return QStringLiteral("PelmoMsgReceivedModel"); }
};

class TaskGroupRow : public TableRow {
    Q_GADGET
    QVR_MODEL(TaskGroupRow)
public:
    QString getTableName() const override { return QStringLiteral("TaskMsgGroupData"); }
};

// Its table is cleared when the stored version is below major 5.
class PlugRow : public TableRow {
    Q_GADGET
    QVR_MODEL(PlugRow)
public:
    QString getTableName() const override { return QStringLiteral("PelmoModulePlugData"); }
};

// Belongs to a member but not to a company, so deleting a company leaves these rows alone although
// they carry a company id.
class TaskRow : public TableRow {
    Q_GADGET
    QVR_MODEL(TaskRow)
public:
    QString getTableName() const override { return QStringLiteral("TaskData"); }
};

// A full reset empties this table instead of dropping it.
class CrmVisitRow : public TableRow {
    Q_GADGET
    QVR_MODEL(CrmVisitRow)
public:
    QString getTableName() const override { return QStringLiteral("CRMVisitData"); }
};

// Its rows survive both a full reset and the deletion of a member.
class SignInDraftRow : public TableRow {
    Q_GADGET
    QVR_MODEL(SignInDraftRow)
public:
    QString getTableName() const override { return QStringLiteral("SignInDraftData"); }
};

class CompanyContactRow : public TableRow {
    Q_GADGET
    QVR_MODEL(CompanyContactRow)
    Q_PROPERTY(QString modifyTime MEMBER modifyTime)
public:
    // Needed by the look-up of the newest change time, which has its own index.
    QString modifyTime;
    QString getTableName() const override { return QStringLiteral("CompanyContactData"); }
};

class FriendContactRow : public TableRow {
    Q_GADGET
    QVR_MODEL(FriendContactRow)
public:
    QString getTableName() const override { return QStringLiteral("FriendContactData"); }
};

class CachedContactRow : public TableRow {
    Q_GADGET
    QVR_MODEL(CachedContactRow)
public:
    QString getTableName() const override { return QStringLiteral("CachedContactData"); }
};

class DiscussRow : public TableRow {
    Q_GADGET
    QVR_MODEL(DiscussRow)
    Q_PROPERTY(QString dId MEMBER dId)
public:
    // Must exist as a column, because discussions are looked up by member and dId through an
    // index.
    QString dId;
    QString getTableName() const override { return QStringLiteral("DiscussData"); }
};

// With the columns of the chat's indexes.
class ChatRow : public TableRow {
    Q_GADGET
    QVR_MODEL(ChatRow)
    Q_PROPERTY(QString friendId MEMBER friendId)
    Q_PROPERTY(qint64 talkId MEMBER talkId)
    Q_PROPERTY(QString sendNo MEMBER sendNo)
public:
    QString friendId;
    // A number, unlike the other two, because the chat's pages are ordered by it.
    qint64 talkId = 0;
    QString sendNo;
    QString getTableName() const override { return QStringLiteral("TalkData"); }
};
