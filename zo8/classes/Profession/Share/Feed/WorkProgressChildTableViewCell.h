#pragma once

// One reply under a progress entry of a task or a project: the title naming
// who replies to whom, the text, the place line (a tap opens the map) and the
// attachment grid, whose voice plays through the entry's owner. Heights come
// from the reply alone (calculate). The task and project rows are this cell
// under their own identifiers and record types.

#include "Core/Controls/QVRCustomSeparatorCell.h"
#include "ui/Button.h"

#include <QPointer>
#include <memory>

class Label;
class NavigationController;
class PelmoAddressModel;
class PlayAudio;
class QVRCoreLabel;
class QVRShowImageControl;
class TableView;
class WorkProgressData;
class ViewController;

class WorkProgressChildTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static constexpr int kPlaceHeight = 30;
    // The line under a reply of the member's that failed.
    static constexpr int kFailedHeight = 20;

    WorkProgressChildTableViewCell(const QString &identifier, QWidget *parent);

    static float calculate(const WorkProgressData &reply);
    static void clearup(const QList<std::shared_ptr<WorkProgressData>> &replies);
    template <class Reply>
    static void clearup(const QList<std::shared_ptr<Reply>> &replies)
    {
        clearup(QList<std::shared_ptr<WorkProgressData>>(replies.cbegin(), replies.cend()));
    }
    // The text's font (14 at the chosen size) and width (screen − 92).
    static QFont textFont();
    static double textWidth();

    void configuration(const std::shared_ptr<WorkProgressData> &reply);
    void btnPlaceAction();
    // Pushes the map screen of a place.
    static void showPlace(NavigationController *navigation, const std::shared_ptr<PelmoAddressModel> &place);

    std::shared_ptr<WorkProgressData> workData() const { return m_data; }
    QPointer<ViewController> controller;
    QPointer<QObject> voiceController;
    PlayAudio *player = nullptr;
    QPointer<TableView> tableView;

    QVRCoreLabel *content() const { return m_content; }
    QWidget *placeView() const { return m_placeView; }
    Label *placeLabel() const { return m_placeLabel; }
    Label *failedLabel() const { return m_failed; }
    QVRShowImageControl *imgControl() const { return m_imgControl; }

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<WorkProgressData> m_data;
    QVRCoreLabel *m_content;
    Button *m_placeView;
    Label *m_placeLabel;
    QVRShowImageControl *m_imgControl;
    Label *m_failed;
    int m_textHeight = 0;
    int m_gridHeight = 0;
};
