#pragma once

// The AMR-NB speech codec (opencore-amr) behind two small owners, one per
// direction. A frame is 20 ms: 160 samples of 8 kHz 16-bit mono PCM. Frames
// are in the storage format: one header byte, then the payload. An instance
// keeps codec state between frames, so use one per stream and thread.

#include <QtGlobal>

class AmrNbDecoder {
public:
    static constexpr int kSamplesPerFrame = 160;

    AmrNbDecoder();
    ~AmrNbDecoder();
    AmrNbDecoder(const AmrNbDecoder &) = delete;
    AmrNbDecoder &operator=(const AmrNbDecoder &) = delete;

    // `frame` must hold the whole frame its header announces.
    void decode(const uchar *frame, qint16 out[kSamplesPerFrame]);

private:
    void *m_state;
};

class AmrNbEncoder {
public:
    static constexpr int kSamplesPerFrame = 160;
    // The largest frame, header included (12.2 kbit/s).
    static constexpr int kMaxFrameBytes = 32;

    // Discontinuous transmission off: every frame is speech.
    AmrNbEncoder();
    ~AmrNbEncoder();
    AmrNbEncoder(const AmrNbEncoder &) = delete;
    AmrNbEncoder &operator=(const AmrNbEncoder &) = delete;

    // Encodes at 12.2 kbit/s; the frame's length in bytes (32), 0 on failure.
    int encode12k2(const qint16 in[kSamplesPerFrame], uchar out[kMaxFrameBytes]);

private:
    void *m_state;
};
