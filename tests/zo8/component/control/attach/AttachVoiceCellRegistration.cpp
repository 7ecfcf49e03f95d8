// The grids of this folder show the voice feature's cell, as in the program.

#include "Profession/Voice/VoiceRegistration.h"

namespace {
const bool kAttachVoiceCellRegistered = (VoiceRegistration::registerAttachmentCell(), true);
}  // namespace
