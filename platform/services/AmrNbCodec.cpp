/*
 * Each object owns one opencore-amr state handle: the constructor obtains it, every frame passes
 * it back in, and the destructor releases it.
 */
#include "AmrNbCodec.h"

#include <opencore-amrnb/interf_dec.h>
#include <opencore-amrnb/interf_enc.h>

AmrNbDecoder::AmrNbDecoder() : m_state(Decoder_Interface_init()) {}

AmrNbDecoder::~AmrNbDecoder()
{
    Decoder_Interface_exit(m_state);
}

void AmrNbDecoder::decode(const uchar *frame, qint16 out[kSamplesPerFrame])
{
    Decoder_Interface_Decode(m_state, frame, out, 0);
}

AmrNbEncoder::AmrNbEncoder() : m_state(Encoder_Interface_init(0)) {}

AmrNbEncoder::~AmrNbEncoder()
{
    Encoder_Interface_exit(m_state);
}

int AmrNbEncoder::encode12k2(const qint16 in[kSamplesPerFrame], uchar out[kMaxFrameBytes])
{
    const int length = Encoder_Interface_Encode(m_state, MR122, in, out, 0);
    // Any length outside 1 to 32 reads as failure.
    return length > 0 && length <= kMaxFrameBytes ? length : 0;
}
