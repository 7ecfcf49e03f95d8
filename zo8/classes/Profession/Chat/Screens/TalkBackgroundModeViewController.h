#pragma once

// "聊天背景": the background of one conversation (input "friendMid", a
// friend's member id or a discussion id) or, without one, of all
// conversations: a preset from the preset grid, an own picture from the
// camera or the album, and (for all conversations only) dropping every
// conversation's own background.

#include "Core/Screens/BaseTableViewController.h"

class TalkBackgroundModeViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QString friendMid MEMBER friendMid)
public:
    static inline const QString kIdentifier = QStringLiteral("TalkBackgroundModeViewController");
    static inline const QString kApplyToAll = QStringLiteral("将背景应用到所有聊天场景");
    static inline const QString kDone = QStringLiteral("设置成功~");

    explicit TalkBackgroundModeViewController(QWidget *parent = nullptr);
    ~TalkBackgroundModeViewController() override;

    QString friendMid;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    int heightForFooterInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

    // What the picture tool hands back (a QVRImageSelectResultPtr, or
    // nothing when the user backed out).
    void pictureChosen(const QVariant &result);
    // The sheet's answer: only the apply-to-all title acts.
    void applyToAllChosen(const QString &title);

protected:
    void viewDidLoad() override;
};
