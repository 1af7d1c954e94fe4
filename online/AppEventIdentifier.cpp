/*
 * Makes and keeps the text that identifies an installation. MyGUID works out a candidate on each
 * call, but a stored identifier of sufficient length wins over it. MakeUUID draws from the
 * system's random device, and MakeGUID, whose generator can run on the clocks alone, stands in
 * when that device fails.
 */
#include "online/AppEventIdentifier.h"

#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <random>

namespace {

constexpr const char* kHexDigits   = "0123456789abcdef";
constexpr int         kGuidDigits  = 32;
// Indexes of digits, not of characters: a hyphen goes in before digits 8, 12, 16 and 20.
constexpr std::array<int, 4> kHyphenBefore = {8, 12, 16, 20};

bool IsHyphenPosition(int i) {
    for (int p : kHyphenBefore)
        if (p == i) return true;
    return false;
}

// A generator of the identifiers' own: the game's seeded one would make them repeat from run to run
// and would shift every later draw of the game by each identifier made.
std::mt19937_64& IdentifierSource() {
    // Seeded once, on first use; later calls go on drawing from the same sequence.
    static std::mt19937_64 source = [] {
        uint64_t seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                        static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
        try {
            std::random_device device;
            // Both draws finish before seed changes, so a throw from either leaves the clock value
            // intact.
            seed ^= (static_cast<uint64_t>(device()) << 32) | device();
        } catch (...) {
            // no device: the clocks alone
        }
        return std::mt19937_64(seed);
    }();
    return source;
}

}  // namespace

std::string AppEventIdentifier::MakeGUID() {
    std::string guid = "ZRT-";
    uint64_t    bits = 0;
    for (int i = 0; i < kGuidDigits; ++i) {
        if (IsHyphenPosition(i)) guid += '-';
        // Each digit uses up four bits, so one 64-bit draw lasts 16 digits and the 32 digits need
        // two, at i = 0 and i = 16.
        if (i % 16 == 0) bits = IdentifierSource()();
        guid += kHexDigits[bits & 0x0f];
        bits >>= 4;
    }
    return guid;
}

std::string AppEventIdentifier::MakeUUID() {
    std::array<uint8_t, 16> bytes{};
    try {
        std::random_device source;
        for (size_t i = 0; i < bytes.size(); i += 4) {
            const uint32_t word = source();
            for (size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<uint8_t>(word >> (8 * k));
        }
    } catch (...) {
        // A failure part-way discards the bytes already drawn; the empty text tells MyGUID to use
        // its fallback.
        return "";
    }
    // Only the marked bits are overwritten: 0xab in byte 6 becomes 0x4b, and 0xff in byte 8
    // becomes 0xbf.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kHexDigits[bytes[i] >> 4];
        text += kHexDigits[bytes[i] & 0x0f];
    }
    return text;
}

std::string AppEventIdentifier::MyGUID() {
    const std::string fallback = MakeGUID();
    std::string       random   = MakeUUID();
    if (random.empty()) random = fallback;
    std::string candidate = engine::Platform::Get().DeviceUniqueIdentifier();
    if (candidate.size() < MinimumLength) candidate = random;
    // Written only when the key is absent, so the identifier stays the same even if the device
    // later reports another one.
    if (!engine::Prefs::HasKey(s_Key)) {
        engine::Prefs::SetString(s_Key, candidate);
        engine::Prefs::Save();
    }
    const std::string stored = engine::Prefs::GetString(s_Key, candidate);
    return stored.size() < MinimumLength ? candidate : stored;
}
