/*
 * Installs the maker that builds a ZTVoicePlayCollectionViewCell from the inputs of an attachment
 * grid.
 */
#include "VoiceRegistration.h"

#include "Profession/Voice/ZTVoicePlayCollectionViewCell.h"
#include "component/control/attach/AttachmentVoiceCell.h"

void VoiceRegistration::registerAttachmentCell()
{
    AttachmentVoiceCell::setMaker([](QWidget *parent, const AttachmentVoiceCell::Inputs &inputs) -> CollectionViewCell * {
        auto *cell = new ZTVoicePlayCollectionViewCell(parent);
        cell->delegate = inputs.delegate;
        cell->data = inputs.data;
        cell->tableView = inputs.tableView;
        cell->player = inputs.player;
        cell->controller = inputs.controller;
        // An invalid size leaves the cell as it was created; the file is configured last, once the
        // fields and the size are in place.
        if (inputs.size.isValid())
            cell->resize(inputs.size);
        cell->configuration(inputs.file);
        return cell;
    });
}
