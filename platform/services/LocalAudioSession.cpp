/*
 * Remembers the activation flag for isActive(); the notify argument has no effect.
 */
#include "LocalAudioSession.h"

void LocalAudioSession::setActive(bool active, bool)
{
    m_active = active;
}
