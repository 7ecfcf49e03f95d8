#pragma once

// One reply under a project progress entry: the title naming who replies to
// whom, the text, the place line (a tap opens the map) and the attachment
// grid, whose voice plays through the entry's owner. Heights come from the
// reply alone (calculate).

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
class ProjectProgressData;
class ViewController;

class ProjectProgressChildTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectProgressChildTableViewCell");
    static constexpr int kPlaceHeight = 30;

    explicit ProjectProgressChildTableViewCell(QWidget *parent = nullptr);

    static float calculate(const ProjectProgressData &reply);
    static void clearup(const QList<std::shared_ptr<ProjectProgressData>> &replies);
    // The text's font (14 at the chosen size) and width (screen − 92).
    static QFont textFont();
    static double textWidth();

    void configuration(const std::shared_ptr<ProjectProgressData> &reply);
    void btnPlaceAction();
    // Pushes the map screen of a place.
    static void showPlace(NavigationController *navigation, const std::shared_ptr<PelmoAddressModel> &place);

    std::shared_ptr<ProjectProgressData> data() const { return m_data; }
    QPointer<ViewController> controller;
    QPointer<QObject> voiceController;
    PlayAudio *player = nullptr;
    QPointer<TableView> tableView;

    QVRCoreLabel *content() const { return m_content; }
    QWidget *placeView() const { return m_placeView; }
    Label *placeLabel() const { return m_placeLabel; }
    QVRShowImageControl *imgControl() const { return m_imgControl; }

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<ProjectProgressData> m_data;
    QVRCoreLabel *m_content;
    Button *m_placeView;
    Label *m_placeLabel;
    QVRShowImageControl *m_imgControl;
    int m_textHeight = 0;
    int m_gridHeight = 0;
};
