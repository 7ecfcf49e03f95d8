#pragma once

// Plugs the voice feature's cell into the shared attachment grids. Call once
// at start-up.

class VoiceRegistration {
public:
    static void registerAttachmentCell();
};
