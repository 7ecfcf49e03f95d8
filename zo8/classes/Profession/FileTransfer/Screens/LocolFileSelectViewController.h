#pragma once

// The chooser of downloaded files ("LocolFileSelectViewController",
// "本地文件"): the member's finished downloads (of the screen's company, when
// it has one) whose file is still stored and that were fetched with the
// member's download right, with a check mark per row and a maximum count.
// "确定" hands the chosen download records to the navigation stack's
// finishActionCallback; the opener closes the chooser.
//
// Inputs by key: "maxSelectCount" (0 or less: no limit), "selectIdDatas"
// (ids chosen beforehand).

#include "Core/Screens/BaseTableViewController.h"

#include <QList>
#include <QStringList>
#include <memory>

class PelmoDownloadFileModel;

class LocolFileSelectViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(qint64 maxSelectCount MEMBER maxSelectCount)
    Q_PROPERTY(QStringList selectIdDatas MEMBER selectIdDatas)
public:
    static constexpr int kMaxRecords = 10000;

    explicit LocolFileSelectViewController(QWidget *parent = nullptr);
    ~LocolFileSelectViewController() override;

    qint64 maxSelectCount = 0;
    QStringList selectIdDatas;
    QList<std::shared_ptr<PelmoDownloadFileModel>> selectDatas;
    QList<std::shared_ptr<PelmoDownloadFileModel>> files() const { return m_files; }

    void loadFiles();
    void makeAction();

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QList<std::shared_ptr<PelmoDownloadFileModel>> m_files;
    // Handed over once: a second tap on 确定 before the chooser is gone
    // would send the files again.
    bool m_handedOver = false;
};
