// The JSON reader on any bytes; what it accepts is written and read back,
// and the second writing must equal the first.

#include "FuzzSupport.h"

#include "Foundation/QVRJsonReader.h"
#include "Foundation/QVRJsonWriter.h"

#include <QByteArray>
#include <QVariant>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzInitialiseApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const QVariant value = QVRJsonReader::parse(bytes, &error);
    if (!value.isValid()) {
        fuzzCheck(!error.isEmpty(), "a refused text names its fault");
        return 0;
    }
    bool ok = false;
    const QByteArray once = QVRJsonWriter::write(value, false, &ok);
    fuzzCheck(ok, "a parsed value can be written");
    const QVariant again = QVRJsonReader::parse(once);
    fuzzCheck(again.isValid(), "written text reads back");
    const QByteArray twice = QVRJsonWriter::write(again, false, &ok);
    fuzzCheck(ok && once == twice, "write, read and write again gives the same text");
    return 0;
}
