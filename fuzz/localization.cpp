// A language file of content/localization.

#include "ui/Localization.h"
#include "FuzzSupport.h"

// Reads the bytes as a dictionary straight from ByteReader, without the shared engine or JSON.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto read = rollover::ByteReader(rollover::fuzz::Text(data, size)).ReadDictionary();
    (void)read;
    return 0;
}
