#pragma once

// The voice cell of the attachment grids belongs to the voice feature,
// which sets the maker when it registers; without a maker the grids show no
// voice cell.

#include <QSize>
#include <QVariantMap>
#include <functional>
#include <memory>

class CollectionViewCell;
class PlayAudio;
class QObject;
class QWidget;
class TableView;
class WorkProgressData;

class AttachmentVoiceCell {
public:
    struct Inputs {
        QObject *delegate = nullptr;
        QObject *controller = nullptr;
        TableView *tableView = nullptr;
        PlayAudio *player = nullptr;
        std::shared_ptr<WorkProgressData> data;
        QVariantMap file;  // "url", "type", "playTime"
        // The place the grid gives the cell: the bubble is sized against it.
        QSize size;
    };
    using Maker = std::function<CollectionViewCell *(QWidget *parent, const Inputs &inputs)>;

    static void setMaker(Maker maker);
    // Null without a maker.
    static CollectionViewCell *make(QWidget *parent, const Inputs &inputs);
};
