#pragma once

// Makes recorders of the microphone. shared() is the program's one factory
// (Qt Multimedia unless a test or the program sets another).

#include <QString>
#include <memory>

class AudioRecorder;

class AudioCapture {
public:
    virtual ~AudioCapture();

    static std::shared_ptr<AudioCapture> shared();
    static void setShared(std::shared_ptr<AudioCapture> capture);

    // A recorder writing into the file; it records once record() is called.
    virtual std::unique_ptr<AudioRecorder> createRecorder(const QString &filePath) = 0;
    // Whether there is a microphone to record from (true unless known not).
    virtual bool hasMicrophone() const;
};
