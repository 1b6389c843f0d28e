// The settings file read by the store and by QSettings(IniFormat): the
// same keys, the same values (but for the serialized objects, which the
// store refuses), the same format error, and the same eleven values as the
// widget asks for them.
#include "fuzz/settingsoracle.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    nimbora::fuzz::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    nimbora::fuzz::compareWithQSettings(nimbora::fuzz::bytesOf(data, size));
    return 0;
}
