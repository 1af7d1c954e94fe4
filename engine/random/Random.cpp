#include "engine/random/Random.h"

#include "engine/context/Context.h"

namespace engine {

// xoshiro256** seeded through splitmix64: small, fast and well distributed.
namespace {
// The run's generator state; unseeded it starts from fixed words.
struct RandomState {
    uint64_t words[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull};
};

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
    for (auto& s : Context::Current().Get<RandomState>().words) s = SplitMix(seed);
}

void Random::GetState(uint64_t out[4]) {
    const uint64_t* const words = Context::Current().Get<RandomState>().words;
    for (int i = 0; i < 4; ++i) out[i] = words[i];
}

void Random::SetState(const uint64_t in[4]) {
    uint64_t* const words = Context::Current().Get<RandomState>().words;
    for (int i = 0; i < 4; ++i) words[i] = in[i];
}

uint64_t Random::NextU64() {
    uint64_t* const state_ = Context::Current().Get<RandomState>().words;
    const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

uint32_t Random::NextU32() { return static_cast<uint32_t>(NextU64() >> 32); }

int Random::Int(int lo, int hi) {
    if (hi < lo) return lo;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;  // 1 .. 2^32
    // Multiply-shift maps 32 random bits onto the span; the bias is far below anything a game notices.
    const uint64_t r = (static_cast<uint64_t>(NextU32()) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(r));
}

int Random::IntBelow(int lo, int hiExcl) {
    if (hiExcl <= lo) return lo;
    return Int(lo, hiExcl - 1);
}

float Random::Value() {
    return static_cast<float>(NextU32()) / 4294967295.0f;
}

float Random::Real(float lo, float hi) {
    const float v = lo + (hi - lo) * Value();
    // Rounding may step a hair outside; keep the closed interval promise.
    if (lo <= hi) return v < lo ? lo : (v > hi ? hi : v);
    return v < hi ? hi : (v > lo ? lo : v);
}

bool Random::Chance(float p) { return Value() < p; }

}  // namespace engine
