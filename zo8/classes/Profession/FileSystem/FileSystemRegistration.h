#pragma once

// The company file system: its screens and what it lends the file screens
// (how a file-system entry's rights are read), and its message handler.

namespace FileSystemRegistration {
void registerWithHub();
void registerScreens();
}
