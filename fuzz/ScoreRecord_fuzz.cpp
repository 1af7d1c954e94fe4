// The score record's wire text and a Varpod's text forms, as a server or the store hands them over.
#include "highscores/GlobalHighScoreEntry.h"
#include "varpod/Varpod.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const GlobalHighScoreEntry entry = GlobalHighScoreEntry::FromWire("hszunnbasic", text);
    const GlobalHighScoreEntry again = GlobalHighScoreEntry::FromWire("hszunnbasic", entry.GetWireRepresentation());
    (void)again.ToString();
    Varpod value;
    value.SetValue(text);
    (void)value.iValue();
    (void)value.fValue();
    (void)value.dValue();
    (void)value.bValue();
    (void)value.v2Value();
    (void)value.v3Value();
    (void)value.qValue();
    (void)value.colorValue();
    (void)value.rValue();
    return 0;
}
