/*
 * Produces a 32-digit lowercase hex id for the device. DeviceId prefers a hash of the machine id
 * and the application name, which needs no storage and comes out the same on every run. Without a
 * valid machine id it falls back to a random id kept in a file in the data directory, and without
 * a directory to an unsaved random one. IsDeviceId is the test of validity for the machine id and
 * the stored id alike.
 */
#include "engine/platform/DeviceId.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include <unistd.h>

namespace engine {

namespace {

namespace fs = std::filesystem;

// Half of a SHA-256 digest in hex, or four 32-bit words from AppendHex.
constexpr std::size_t deviceIdDigits = 32;
// Part of the hashed text so that the id is useless as a hash of the bare machine id.
constexpr const char* hashDomain = "engine device id";

// SHA-256 (FIPS 180-4). Hand-written because no library of the stack offers a hash, and
// this one is small; it only runs once per process.
constexpr std::array<uint32_t, 64> sha256RoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::array<uint32_t, 8> sha256Initial = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// Zero-padded, so a word always adds exactly eight digits: 0x1f becomes "0000001f". The ninth char
// holds the terminator.
void AppendHex(std::string& text, uint32_t word) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(word));
    text += digits;
}

// n must be 1 to 31; with 0 the left shift would be by 32, which is undefined.
uint32_t RotateRight(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Mixes one 64-byte block into the running hash.
void Sha256Block(std::array<uint32_t, 8>& hash, const unsigned char* block) {
    std::array<uint32_t, 64> w{};
    for (int i = 0; i < 16; ++i) {
        // SHA-256 reads its words big-endian; assembling them by shifts gives the same result on
        // any host byte order.
        w[i] = uint32_t(block[4 * i]) << 24 | uint32_t(block[4 * i + 1]) << 16 | uint32_t(block[4 * i + 2]) << 8 |
               uint32_t(block[4 * i + 3]);
    }
    for (int i = 16; i < 64; ++i) {
        const uint32_t s0 = RotateRight(w[i - 15], 7) ^ RotateRight(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = RotateRight(w[i - 2], 17) ^ RotateRight(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i]              = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::array<uint32_t, 8> v = hash;  // a b c d e f g h
    for (int i = 0; i < 64; ++i) {
        const uint32_t s1    = RotateRight(v[4], 6) ^ RotateRight(v[4], 11) ^ RotateRight(v[4], 25);
        const uint32_t ch    = (v[4] & v[5]) ^ (~v[4] & v[6]);
        const uint32_t temp1 = v[7] + s1 + ch + sha256RoundConstants[i] + w[i];
        const uint32_t s0    = RotateRight(v[0], 2) ^ RotateRight(v[0], 13) ^ RotateRight(v[0], 22);
        const uint32_t maj   = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
        // Rotating through reverse iterators moves each value one place up and the last one to the
        // front. The old d is then in v[4], ready for temp1, and the old h in v[0] is overwritten.
        // s1, ch, s0 and maj need the values from before the move, so they are computed above.
        std::rotate(v.rbegin(), v.rbegin() + 1, v.rend());
        v[4] += temp1;
        v[0] = temp1 + s0 + maj;
    }
    // Adding to the previous hash instead of replacing it chains the blocks together.
    for (int i = 0; i < 8; ++i) hash[i] += v[i];
}

std::string Sha256Hex(const std::string& message) {
    std::string padded = message + '\x80';
    // Fills with zeros until 8 bytes are left in the last block for the length. An empty message
    // gets 55 (1 + 55 + 8 = 64); one of 56 bytes gets 63 and spills into a second block (56 + 1 +
    // 63 + 8 = 128). Starting from 119 instead of 55 keeps the unsigned subtraction from wrapping.
    padded.append((119 - message.size() % 64) % 64, '\0');
    const uint64_t bits = uint64_t(message.size()) * 8;
    // The length in bits goes last, most significant byte first.
    for (int shift = 56; shift >= 0; shift -= 8) padded += char((bits >> shift) & 0xff);
    std::array<uint32_t, 8> hash = sha256Initial;
    for (std::size_t offset = 0; offset < padded.size(); offset += 64) {
        Sha256Block(hash, reinterpret_cast<const unsigned char*>(padded.data()) + offset);
    }
    std::string hex;
    for (uint32_t word : hash) AppendHex(hex, word);
    return hex;
}

// A missing or unreadable file gives an empty string, which IsDeviceId rejects. Trailing blanks
// and a carriage return are cut off; leading ones stay.
std::string ReadFirstLine(const fs::path& path) {
    std::ifstream in(path);
    std::string   line;
    std::getline(in, line);
    const auto end = line.find_last_not_of(" \t\r\n");
    return end == std::string::npos ? std::string() : line.substr(0, end + 1);
}

std::string Lowercase(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string ReadStoredId(const fs::path& file) { return Lowercase(ReadFirstLine(file)); }

std::string RandomId() {
    std::random_device random;
    std::string        id;
    while (id.size() < deviceIdDigits) AppendHex(id, random());
    return id;
}

// A new id is published with a hard link, which fails when the name exists: of several
// processes starting at once, the first one's id is the one everybody reads back. A
// damaged file is replaced instead.
void StoreNewId(const fs::path& file, const std::string& id) {
    // Lies beside the final file because neither a hard link nor a rename can cross file systems;
    // the process id keeps concurrent processes off each other's temporary.
    const fs::path temporary = file.string() + ".new." + std::to_string(getpid());
    {
        // The enclosing block closes the stream before the file is published, and a failed write
        // returns without touching the final name.
        std::ofstream out(temporary, std::ios::trunc);
        out << id << '\n';
        if (!out.flush()) return;
    }
    std::error_code error;
    fs::create_hard_link(temporary, file, error);
    // Still no valid id there: the file is damaged, or this file system has no links.
    if (error && !IsDeviceId(ReadStoredId(file))) fs::rename(temporary, file, error);
    // After a link this removes just the second name and the id file stays; after a rename there
    // is nothing left to remove.
    fs::remove(temporary, error);
}

std::string StoredId(const fs::path& dataDir) {
    const fs::path file = dataDir / deviceIdFileName;
    std::string    id   = ReadStoredId(file);
    if (IsDeviceId(id)) return id;
    std::error_code error;
    fs::create_directories(dataDir, error);
    const std::string fresh = RandomId();
    StoreNewId(file, fresh);
    // Read back because another process may have published first; its id then wins over the fresh
    // one.
    id = ReadStoredId(file);
    // If nothing could be stored, the fresh id still serves this call, but the next one will
    // produce a different id.
    return IsDeviceId(id) ? id : fresh;
}

}  // namespace

std::string DeviceId(const std::string& machineIdPath, const std::string& dataDir,
                     const std::string& applicationName) {
    // Lowercased so that the spelling of the machine id does not change the hash.
    const std::string machineId = Lowercase(ReadFirstLine(machineIdPath));
    if (IsDeviceId(machineId)) {
        // The line breaks keep the parts apart, so that shifting characters between name and
        // machine id cannot give the same text. Changing the domain, the order or the separators
        // would change every id derived this way.
        return Sha256Hex(std::string(hashDomain) + '\n' + applicationName + '\n' + machineId).substr(0, deviceIdDigits);
    }
    return dataDir.empty() ? RandomId() : StoredId(dataDir);
}

// Accepts upper case as well; the callers here lowercase what they read beforehand.
bool IsDeviceId(const std::string& text) {
    return text.size() == deviceIdDigits &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

}  // namespace engine
