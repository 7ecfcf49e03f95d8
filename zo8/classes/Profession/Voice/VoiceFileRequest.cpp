#include "VoiceFileRequest.h"
