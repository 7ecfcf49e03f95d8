/*
 * Supplies the option record's model definition and its defaulted constructor and destructor.
 */
#include "CRMClientCustomClassifyData.h"

QVR_MODEL_DEFINE(CRMClientCustomClassifyData)

CRMClientCustomClassifyData::CRMClientCustomClassifyData() = default;
CRMClientCustomClassifyData::~CRMClientCustomClassifyData() = default;
