#pragma once

// Voice notes travel as AMR-NB files ("#!AMR\n", then frames). The recorder
// hands its 8 kHz PCM to convertCafToAmr; the player turns every voice file
// into a WAV image with convertAmrToWav. Files from the other mobile client
// may come as AMR inside a 3GP container and are unwrapped first. Plain
// functions on data in memory; codec instances live within one call.

#include <QByteArray>

// The WAV image (48-byte header, then 8 kHz 16-bit mono samples); null for
// empty data, data that is neither AMR nor 3GP-wrapped AMR, or a note longer
// than AmrWav::kMaxNoteSeconds; the AMR data unchanged when its first frame
// cannot be taken. `tooLong`, when given, tells the last case apart.
QByteArray convertAmrToWav(const QByteArray &amr, bool *tooLong = nullptr);

// AMR at 12.2 kbit/s from 8 kHz PCM, with or without a CAF header in front;
// null for null data, for nothing behind the header, or for a sample layout
// other than 8 or 16 bits with 1 or 2 channels.
QByteArray convertCafToAmr(const QByteArray &recording, int channels, int bitsPerSample);

namespace AmrWav {
constexpr int kWavHeaderBytes = 48;
constexpr int kSamplesPerFrame = 160;
// A frame is 20 ms. Notes are refused above what the recorder allows (65 s):
// every frame, a one-byte no-data frame too, decodes to 320 bytes.
constexpr int kMaxNoteSeconds = 65;
constexpr qint64 kMaxNoteFrames = qint64(kMaxNoteSeconds) * 50;

// The WAV header for that many frames; null when the sizes do not fit the
// header's 32-bit fields.
QByteArray wavHeader(qint64 frames);

// Size in bytes, header included, of a frame by its header byte, from the
// speech rate table (types 8 to 15 count as 1). Only the first frame of a
// file is judged by it.
int amrFrameBytes(uchar header);
// Size of a frame of any type as the storage format defines it: speech,
// comfort noise and no-data frames; 0 for the reserved types 12 to 14.
int storageFrameBytes(uchar header);
// The AMR file inside a 3GP container; the data unchanged when it is no
// 3GP; null when its boxes run past the data.
QByteArray unwrap3gpAmr(const QByteArray &data);
// Where the samples start in a CAF recording ("desc", "free", "data"); 0 when
// the data does not have that layout.
qsizetype cafAudioOffset(const QByteArray &data);
}  // namespace AmrWav
