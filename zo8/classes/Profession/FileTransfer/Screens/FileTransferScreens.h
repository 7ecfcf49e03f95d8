#pragma once

// Registers the file screens with the screen factory.

class FileTransferScreens {
public:
    static void registerScreens();
};
