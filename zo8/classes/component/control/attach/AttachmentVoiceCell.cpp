/*
 * Keeps one program-wide maker function and passes each request for a cell on to it.
 */
#include "AttachmentVoiceCell.h"

#include "ui/CollectionViewCell.h"

namespace {
AttachmentVoiceCell::Maker &voiceCellMaker()
{
    // Built on first use, so setMaker() works even during static initialisation.
    static AttachmentVoiceCell::Maker maker;
    return maker;
}
}  // namespace

void AttachmentVoiceCell::setMaker(Maker maker)
{
    voiceCellMaker() = std::move(maker);
}

CollectionViewCell *AttachmentVoiceCell::make(QWidget *parent, const Inputs &inputs)
{
    const Maker &maker = voiceCellMaker();
    return maker ? maker(parent, inputs) : nullptr;
}
