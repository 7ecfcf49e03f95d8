/*
 * Adapts the shared project tabs to cost-consulting projects almost wholly through overridden
 * getters, while the flow itself stays in the base classes. The two progress tabs name the reply
 * composer by identifier and share its message kind, 13. The public message-kind constants also
 * key the outbox lookups set up at registration, so a changed code must be changed there too.
 */
#pragma once

// The tabs of a cost-consulting project's detail: the project tabs with the
// cost-consulting request codes, outbox kinds, composer and refresh kind
// (32, the kind the cost-project messages carry).

#include "Profession/Project/Detail/ProjectDetailFileViewController.h"
#include "Profession/Project/Members/ProjectDetailMainViewController.h"
#include "Profession/Project/Progress/ProjectDetailProgressViewController.h"
#include "Profession/Project/Progress/ProjectReplyProgressViewController.h"
#include "Profession/Project/Progress/ProjectSingleDetailProgressViewController.h"

class CostConsultDetailFileViewController : public ProjectDetailFileViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CostConsultDetailFileViewController");
    explicit CostConsultDetailFileViewController(QWidget *parent = nullptr);

    // CostProjectRegistration uses the same 1005 to look for a file whose sending was cut off; the
    // two have to stay equal.
    qint64 itype() const override { return 1005; }
    // Shared with the project files.
    qint64 getDeleteFileTag() const override { return 827; }
    quint64 source() const override { return 7; }
    // Public so that registration can install the file lookup under the very kind msgType()
    // returns.
    static constexpr qint64 kFileMsgType = 16;
    qint64 msgType() const override { return kFileMsgType; }
};

class CostConsultProjectDetailManViewController : public ProjectDetailMainViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CostConsultProjectDetailManViewController");
    explicit CostConsultProjectDetailManViewController(QWidget *parent = nullptr);

    qint64 getProjectManList() const override { return 1004; }
    qint64 getProjectAddMan() const override { return 1008; }
    qint64 getProjectDeleteMan() const override { return 1011; }
    qint64 getProjectTransferMan() const override { return 1017; }
    PelmoRecordChange::Kind recordKind() const override { return PelmoRecordChange::Kind::CostProject; }
    // Members are picked among the colleagues of the project's company.
    void setProject(const ProjectDataPtr &project) override;
    // The argument is a set of bits, so test the bit and not equality: 33 (32 + 1) refreshes this
    // tab, while 31 (16 + 8 + 4 + 2 + 1) does not.
    bool shouldUpdateForPushData(qint64 kinds) override { return (kinds & 32) != 0; }
};

class CostConsultProjectDetailProgressViewController : public ProjectDetailProgressViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CostConsultProjectDetailProgressViewController");
    explicit CostConsultProjectDetailProgressViewController(QWidget *parent = nullptr);

    // The single-entry screen below lists with 1003 and deletes with 1012 as well, and the lookup
    // for cut-off notes also asks 1003. Change them together.
    qint64 getProjectListTag() const override { return 1003; }
    qint64 getDeleteReplyTag() const override { return 1012; }
    // Same value as kNoteMsgType of the composer, whose class is declared further down. If they
    // differed, this tab and the composer would no longer mean the same outbox kind.
    qint64 getMsgType() const override { return 13; }
    // Picks unread reminders of this project for the signed-in member; its message types 9 and 10
    // are not the outbox kind 13 above.
    QVRDBWhere where() const override;
    // Must match the composer's kIdentifier letter for letter, since the screen is registered
    // under that. The compiler does not check a literal.
    QString composerIdentifier() const override { return QStringLiteral("CostConsultProjectReplyViewController"); }
    bool shouldUpdateForPushData(qint64 kinds) override { return (kinds & 32) != 0; }
};

class CostConsultSingleDetailProgressViewController : public ProjectSingleDetailProgressViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CostConsultSingleDetailProgressViewController");
    explicit CostConsultSingleDetailProgressViewController(QWidget *parent = nullptr);

    qint64 getProjectListTag() const override { return 1003; }
    qint64 getProjectDeleteReplyTag() const override { return 1012; }
    // The same composer as for the whole progress list, again named by literal, so a renamed
    // screen needs both places changed.
    QString getReplyViewControllerIdentifier() const override { return QStringLiteral("CostConsultProjectReplyViewController"); }
    qint64 getMsgType() const override { return 13; }
    bool shouldUpdateForPushData(qint64 kinds) override { return (kinds & 32) != 0; }
};

class CostConsultProjectReplyViewController : public ProjectReplyProgressViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CostConsultProjectReplyViewController");
    // Keeps cost-consulting drafts apart from project drafts of the same ids.
    static constexpr quint64 kDraftContentType = 11;
    explicit CostConsultProjectReplyViewController(QWidget *parent = nullptr);

    qint64 getReplyTag() const override { return 1015; }
    // The outbox kind of a cost project's progress note.
    static constexpr qint64 kNoteMsgType = 13;
    // Returns the constant that registration uses for the note lookup, so the composer's kind and
    // the lookup's kind cannot drift apart.
    qint64 getMsgType() const override { return kNoteMsgType; }
    std::shared_ptr<PelmoBaseStorageKeyModel> storageKey() const override;

protected:
    // Supplies the callback that takes a sent note to the cost-project module rather than the
    // project module.
    Published publishedHandler() const override;
};
