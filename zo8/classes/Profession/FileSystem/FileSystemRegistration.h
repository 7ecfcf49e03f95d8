#pragma once

// The company file system: its screens and what it lends the file screens
// (how a file-system entry's rights are read).

namespace FileSystemRegistration {
void registerScreens();
}
