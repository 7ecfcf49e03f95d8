#include "TestRecords.h"

#include "Database/datastorage/db/QVRRecordClass.h"

// DbNote and DbEntity are also made by class name in the tests.
QVR_REGISTER_RECORD(DbNote)
QVR_REGISTER_RECORD(DbEntity)
