/*
 * Turns a Replay into a compact, checksummed byte string and back, and reads and writes it as a
 * file. Encode writes the header with Writer, has EncodeFrames turn the frames into change tokens,
 * packs those with Pack and appends a CRC; Decode checks the CRC and undoes the steps through
 * Unpack and DecodeFrames. The two directions mirror each other field by field and keep the same
 * running state, so a change to one needs the same change in the other. Floats are compared and
 * kept by their bits, so their values come back exactly.
 */
#include "replay/ReplayFile.h"

#include "engine/time/StepGrid.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace replay {

namespace {

constexpr char     kMagic[4]     = {'S', 'K', 'R', 'V'};
constexpr size_t   kMaxFile      = 64u << 20;     // far beyond any game; a bigger file is not ours
constexpr uint32_t kMaxFrames    = Replay::kMaxFrames;
constexpr uint32_t kMaxCounters  = 64;
constexpr size_t   kMaxText      = 256;

// Frame tokens: 0x00..0x7F repeat the previous frame 1..128 times; 0x80 | changes gives a new frame
// whose changed fields follow in this order: the step, the command flags, each changed command value,
// and with kExtended a byte of rarer changes (the clock rate, the screen, whether the ship read).
constexpr uint8_t kRepeatMax      = 0x80;
constexpr uint8_t kChanged        = 0x80;
constexpr uint8_t kStepChanged    = 0x01;
constexpr uint8_t kFlagsChanged   = 0x02;
// The four values take 0x04, 0x08, 0x10 and 0x20, which leaves 0x40 for kExtended.
constexpr uint8_t kValueChanged0  = 0x04;  // << k for value k
constexpr uint8_t kExtended       = 0x40;
constexpr uint8_t kScaleChanged   = 0x01;  // in the extended byte
constexpr uint8_t kScreenChanged  = 0x02;
constexpr uint8_t kReadToggled    = 0x04;
constexpr uint8_t kSectorEntered  = 0x08;
constexpr uint8_t kLiveScale      = 0x10;  // the rate after the events differs from the step's
// Command values on a grid of 1/4096 are kept as the change of their grid count (an axis easing in or
// out costs a byte or two); others as their bits.
constexpr float   kValueUnits     = 4096.0f;
// Every grid count stays below this in size, so the limit itself serves as the mark for a value
// off the grid.
constexpr long    kValueLimit     = 1L << 24;

// The same bits read as another type of the same size (floats kept exactly as their bits).
template <class To, class From>
To SameBits(From from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}
uint32_t FloatBits(float f) { return SameBits<uint32_t>(f); }
float    BitsFloat(uint32_t u) { return SameBits<float>(u); }
uint64_t DoubleBits(double d) { return SameBits<uint64_t>(d); }
double   BitsDouble(uint64_t u) { return SameBits<double>(u); }

class Writer {
public:
    void U8(uint8_t v) { out.push_back(v); }
    void U16(uint16_t v) { Fixed(v, 2); }
    void U32(uint32_t v) { Fixed(v, 4); }
    void U64(uint64_t v) { Fixed(v, 8); }
    void F32(float v) { U32(FloatBits(v)); }
    void F64(double v) { U64(DoubleBits(v)); }
    // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
    // 0x02.
    void Var(uint64_t v) {
        while (v >= 0x80) {
            out.push_back(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        out.push_back(static_cast<uint8_t>(v));
    }
    void Text(const std::string& s) {
        // Cut here because Reader::Text refuses anything longer than kMaxText bytes.
        const std::string t = s.substr(0, kMaxText);
        Var(t.size());
        out.insert(out.end(), t.begin(), t.end());
    }
    std::vector<uint8_t> out;

private:
    // Shifts put the lowest byte first whatever the machine's own byte order, and Reader::Fixed
    // does the reverse.
    void Fixed(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
};

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    bool U8(uint8_t& v) { return Fixed(v, 1); }
    bool U16(uint16_t& v) { return Fixed(v, 2); }
    bool U32(uint32_t& v) { return Fixed(v, 4); }
    bool U64(uint64_t& v) { return Fixed(v, 8); }
    bool F32(float& v) {
        uint32_t u;
        if (!U32(u)) return false;
        v = BitsFloat(u);
        return true;
    }
    bool F64(double& v) {
        uint64_t u;
        if (!U64(u)) return false;
        v = BitsDouble(u);
        return true;
    }
    bool Var(uint64_t& v) {
        v = 0;
        // Ten groups of seven cover 64 bits. If the tenth byte still announces another, the loop
        // ends and the read fails, so the shift never reaches 64.
        for (int shift = 0; shift < 64; shift += 7) {
            if (p_ == end_) return false;
            const uint8_t b = *p_++;
            v |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    bool Text(std::string& s) {
        uint64_t n;
        if (!Var(n) || n > kMaxText || n > static_cast<uint64_t>(end_ - p_)) return false;
        s.assign(reinterpret_cast<const char*>(p_), static_cast<size_t>(n));
        p_ += n;
        return true;
    }
    // Hands out a pointer into the buffer being read, not a copy, so it is good only while that
    // buffer lives.
    bool Bytes(size_t n, const uint8_t*& at) {
        if (n > static_cast<size_t>(end_ - p_)) return false;
        at = p_;
        p_ += n;
        return true;
    }
    bool AtEnd() const { return p_ == end_; }

private:
    template <class T>
    bool Fixed(T& v, int n) {
        if (end_ - p_ < n) return false;
        uint64_t x = 0;
        for (int i = 0; i < n; ++i) x |= static_cast<uint64_t>(p_[i]) << (8 * i);
        p_ += n;
        v = static_cast<T>(x);
        return true;
    }
    const uint8_t* p_;
    const uint8_t* end_;
};

// The frame tokens are packed by an adaptive binary range coder, each byte's bits modelled on the byte
// before it: a game's tokens repeat in short patterns (a fire button tapped every other frame, an axis
// easing out), which it brings down to a fraction of a byte each. Integer arithmetic only, so every
// build packs and unpacks alike.
class ByteModel {
public:
    // Each of the 256 possible preceding bytes has its own tree of 256 nodes, and each entry is
    // the chance of a 0 bit in 2048ths, starting even.
    ByteModel() : probs_(256 * 256, kHalf) {}
    uint16_t& At(uint8_t context, unsigned node) { return probs_[static_cast<size_t>(context) * 256 + node]; }
    static constexpr uint16_t kHalf = 1024;  // of 2048

private:
    std::vector<uint16_t> probs_;
};

constexpr int      kProbBits  = 11;
constexpr int      kMoveBits  = 5;
constexpr uint32_t kTop       = 1u << 24;

class RangeEncoder {
public:
    // Splits the range in proportion to prob: a 0 bit keeps the part below bound, a 1 bit the part
    // above. The first even split of 0xFFFFFFFF gives a bound of 0x7FFFFC00. RangeDecoder::Bit
    // must split and adapt in the same way, down to the rounding, or everything after the first
    // difference decodes wrongly.
    void Bit(uint16_t& prob, unsigned bit) {
        const uint32_t bound = (range_ >> kProbBits) * prob;
        if (!bit) {
            range_ = bound;
            prob = static_cast<uint16_t>(prob + (((1u << kProbBits) - prob) >> kMoveBits));
        } else {
            low_ += bound;
            range_ -= bound;
            prob = static_cast<uint16_t>(prob - (prob >> kMoveBits));
        }
        while (range_ < kTop) {
            range_ <<= 8;
            ShiftLow();
        }
    }
    std::vector<uint8_t> Finish() {
        // Pushes out the cached byte and the four bytes of low_. The decoder takes in five bytes
        // before its first bit, so it ends up reading exactly as many as were written. The buffer
        // is moved out, so the encoder is finished after this call.
        for (int i = 0; i < 5; ++i) ShiftLow();
        return std::move(out_);
    }

private:
    void ShiftLow() {
        // A later addition to low_ can carry into bytes already shifted out. A top byte of 0xFF
        // would pass such a carry on, so it is only counted in cacheSize_; once the outcome is
        // settled, the cached byte and the waiting 0xFF bytes go out with the carry added, and a
        // carry of 1 turns each 0xFF into 0x00.
        if (static_cast<uint32_t>(low_) < 0xFF000000u || (low_ >> 32) != 0) {
            uint8_t carry = static_cast<uint8_t>(low_ >> 32);
            uint8_t temp = cache_;
            do {
                out_.push_back(static_cast<uint8_t>(temp + carry));
                temp = 0xFF;
            } while (--cacheSize_ != 0);
            cache_ = static_cast<uint8_t>(low_ >> 24);
        }
        ++cacheSize_;
        low_ = (low_ & 0x00FFFFFFu) << 8;
    }
    uint64_t low_ = 0;
    uint32_t range_ = 0xFFFFFFFFu;
    uint8_t  cache_ = 0;
    uint64_t cacheSize_ = 1;
    std::vector<uint8_t> out_;
};

class RangeDecoder {
public:
    RangeDecoder(const uint8_t* data, size_t size) : p_(data), end_(data + size) {
        // The encoder's first byte is its initial zero cache; as the fifth byte comes in, it drops
        // out of the 32-bit code_.
        for (int i = 0; i < 5; ++i) code_ = (code_ << 8) | Next();
    }
    unsigned Bit(uint16_t& prob) {
        const uint32_t bound = (range_ >> kProbBits) * prob;
        unsigned bit;
        if (code_ < bound) {
            range_ = bound;
            prob = static_cast<uint16_t>(prob + (((1u << kProbBits) - prob) >> kMoveBits));
            bit = 0;
        } else {
            code_ -= bound;
            range_ -= bound;
            prob = static_cast<uint16_t>(prob - (prob >> kMoveBits));
            bit = 1;
        }
        while (range_ < kTop) {
            range_ <<= 8;
            code_ = (code_ << 8) | Next();
        }
        return bit;
    }
    bool overran() const { return overran_; }

private:
    uint32_t Next() {
        // Past the end zeros are supplied and the flag stays set, so Bit can run on and Unpack
        // finds out after the byte.
        if (p_ == end_) {
            overran_ = true;
            return 0;
        }
        return *p_++;
    }
    const uint8_t* p_;
    const uint8_t* end_;
    uint32_t code_ = 0;
    uint32_t range_ = 0xFFFFFFFFu;
    bool overran_ = false;
};

std::vector<uint8_t> Pack(const std::vector<uint8_t>& raw) {
    ByteModel model;
    RangeEncoder rc;
    uint8_t context = 0;
    for (uint8_t byte : raw) {
        // node starts at 1 and takes on each bit, highest first, so it names the bits of this byte
        // seen so far: 0x05 visits nodes 1, 2, 4, 8, 16, 32, 65 and 130.
        unsigned node = 1;
        for (int i = 7; i >= 0; --i) {
            const unsigned bit = (byte >> i) & 1u;
            rc.Bit(model.At(context, node), bit);
            node = node * 2 + bit;
        }
        context = byte;
    }
    return rc.Finish();
}

bool Unpack(const uint8_t* packed, size_t size, size_t rawSize, std::vector<uint8_t>& raw) {
    ByteModel model;
    RangeDecoder rc(packed, size);
    raw.clear();
    raw.reserve(rawSize);
    uint8_t context = 0;
    // The stream has no end mark, so the count of raw bytes has to come from the file.
    for (size_t n = 0; n < rawSize; ++n) {
        unsigned node = 1;
        for (int i = 0; i < 8; ++i) node = node * 2 + rc.Bit(model.At(context, node));
        const uint8_t byte = static_cast<uint8_t>(node & 0xFF);
        raw.push_back(byte);
        context = byte;
        if (rc.overran()) return false;  // the packer's flush covers every byte it packed
    }
    return true;
}

// Puts the sign in the lowest bit so that small changes either way stay short in Var: 0, -1, 1, -2
// become 0, 1, 2, 3.
uint64_t ZigZag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
int64_t  UnZigZag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

uint8_t CommandFlags(const Commands& c) {
    return static_cast<uint8_t>((c.absolute ? 1 : 0) | (c.fire ? 2 : 0) | (c.phaze ? 4 : 0));
}

// The four command values as bits, so a change is a change of bits (0.0 and -0.0 differ).
void CommandValues(const Commands& c, uint32_t v[4]) {
    v[0] = FloatBits(c.absoluteAngle);
    v[1] = FloatBits(c.relativeRotation);
    v[2] = FloatBits(c.rotationStrength);
    v[3] = FloatBits(c.thrust);
}

void SetCommandValue(Commands& c, int i, float f) {
    switch (i) {
        case 0: c.absoluteAngle = f; break;
        case 1: c.relativeRotation = f; break;
        case 2: c.rotationStrength = f; break;
        default: c.thrust = f; break;
    }
}

long ValueUnits(float v) {
    // Written as a negated range so that NaN is caught too. Inside it the count is below 2^24 in
    // size, which a float holds exactly.
    if (!(v > -4096.0f && v < 4096.0f)) return kValueLimit;
    const long q = std::lround(static_cast<double>(v) * kValueUnits);
    // The round trip must give the same bits: 0.5 is 2048 units, while 0.3 falls between two grid
    // points and -0.0 would come back as 0.0, so both are reported off the grid.
    return FloatBits(static_cast<float>(q) / kValueUnits) == FloatBits(v) ? q : kValueLimit;
}

float CommandValue(const Commands& c, int i) {
    switch (i) {
        case 0: return c.absoluteAngle;
        case 1: return c.relativeRotation;
        case 2: return c.rotationStrength;
        default: return c.thrust;
    }
}

bool SameFrame(const Frame& a, const Frame& b) {
    if (FloatBits(a.step) != FloatBits(b.step) || FloatBits(a.scale) != FloatBits(b.scale)) return false;
    if (FloatBits(a.liveScale) != FloatBits(b.liveScale)) return false;
    if (a.width != b.width || a.height != b.height || a.read != b.read) return false;
    // A frame that enters a sector is never folded into a run, since a repeat token has no room
    // for the sector.
    if (a.sectorX >= 0 || b.sectorX >= 0) return false;
    // Commands count only if they were read, so an unread frame can join a run whatever its
    // commands hold.
    return !a.read || a.commands == b.commands;
}

// The previous frame's step as a grid count, for the one-byte change of a step on the grid.
long GridUnits(float step) { return engine::StepGrid::Units(step); }

void PutStep(Writer& w, float step, float prevStep) {
    const long units = GridUnits(step), prevUnits = GridUnits(prevStep);
    if (units >= 0 && prevUnits >= 0) {
        // The 1 added keeps 0 free as the mark for a raw float: an unchanged count is 1, one unit
        // down 2, one unit up 3.
        w.Var(ZigZag(units - prevUnits) + 1);
    } else {
        w.Var(0);
        w.F32(step);
    }
}

void PutValue(Writer& w, float value, float prevValue) {
    const long q = ValueUnits(value), prevQ = ValueUnits(prevValue);
    if (q < kValueLimit) {
        // After an off-grid value the change is counted from 0, and DecodeFrames falls back in the
        // same way.
        w.Var(ZigZag(q - (prevQ < kValueLimit ? prevQ : 0)) + 1);
    } else {
        w.Var(0);
        w.F32(value);
    }
}

void EncodeFrames(const std::vector<Frame>& frames, Writer& w) {
    Frame prev;            // what a frame is compared with: the previous one, or this start
    // This start has to equal the one in DecodeFrames. The defaults of Frame and Commands are part
    // of it, so changing one changes what existing files decode to.
    prev.step = 0.0f;
    prev.scale = 1.0f;
    Commands lastRead;     // the commands of the last frame that read them
    size_t i = 0;
    while (i < frames.size()) {
        const Frame& f = frames[i];
        if (i > 0 && SameFrame(f, prev)) {
            // prev still equals each frame of the run, so it need not advance. 299 repeats become
            // runs of 128, 128 and 43, written 0x7F, 0x7F, 0x2A.
            size_t run = 1;
            while (i + run < frames.size() && run < kRepeatMax && SameFrame(frames[i + run], prev)) ++run;
            w.U8(static_cast<uint8_t>(run - 1));
            i += run;
            continue;
        }
        uint8_t changes = 0, extended = 0;
        if (FloatBits(f.step) != FloatBits(prev.step) || i == 0) changes |= kStepChanged;
        if (FloatBits(f.scale) != FloatBits(prev.scale)) extended |= kScaleChanged;
        if (f.width != prev.width || f.height != prev.height) extended |= kScreenChanged;
        if (f.read != prev.read) extended |= kReadToggled;
        if (f.sectorX >= 0) extended |= kSectorEntered;
        // Compared with this frame's own scale, not the previous frame's liveScale, because the
        // decoder starts from the scale. A frame whose live rate falls back to its scale can
        // therefore yield a bare 0x80 token with no fields.
        if (FloatBits(f.liveScale) != FloatBits(f.scale)) extended |= kLiveScale;
        if (f.read) {
            // Changes are measured from the last commands that were read, so unread frames in
            // between do not disturb the comparison.
            if (CommandFlags(f.commands) != CommandFlags(lastRead)) changes |= kFlagsChanged;
            for (int k = 0; k < 4; ++k)
                if (FloatBits(CommandValue(f.commands, k)) != FloatBits(CommandValue(lastRead, k)))
                    changes = static_cast<uint8_t>(changes | (kValueChanged0 << k));
        }
        if (extended) changes |= kExtended;
        // Thrust going from 0 to 0.5 with nothing else changed gives 0xA0, then 2048 units as 0x81
        // 0x20.
        w.U8(static_cast<uint8_t>(kChanged | changes));
        if (extended) w.U8(extended);
        if (changes & kStepChanged) PutStep(w, f.step, prev.step);
        if (extended & kScaleChanged) w.F32(f.scale);
        if (extended & kLiveScale) w.F32(f.liveScale);
        if (extended & kScreenChanged) {
            w.Var(static_cast<uint32_t>(f.width));
            w.Var(static_cast<uint32_t>(f.height));
        }
        if (extended & kSectorEntered) {
            w.Var(static_cast<uint32_t>(f.sectorX));
            w.Var(static_cast<uint32_t>(f.sectorY < 0 ? 0 : f.sectorY));
        }
        if (changes & kFlagsChanged) w.U8(CommandFlags(f.commands));
        for (int k = 0; k < 4; ++k)
            if (changes & (kValueChanged0 << k)) PutValue(w, CommandValue(f.commands, k), CommandValue(lastRead, k));
        if (f.read) lastRead = f.commands;
        prev = f;
        // Entering a sector is a single event: cleared here, it neither blocks the next run nor
        // passes on to later frames.
        prev.sectorX = prev.sectorY = -1;
        if (!f.read) prev.commands = lastRead;
        ++i;
    }
}

bool DecodeFrames(Reader& r, uint32_t count, std::vector<Frame>& frames, std::string& error) {
    frames.clear();
    frames.reserve(count);
    Frame prev;
    prev.step = 0.0f;
    prev.scale = 1.0f;
    Commands lastRead;
    const auto fail = [&error](const char* why) {
        error = why;
        return false;
    };
    while (frames.size() < count) {
        uint8_t token;
        if (!r.U8(token)) return fail("the frames are cut short");
        if (token < kChanged) {
            const size_t run = static_cast<size_t>(token) + 1;
            // A repeat needs a frame before it and must not go past the promised count.
            if (frames.empty() || frames.size() + run > count) return fail("the frames do not add up");
            frames.insert(frames.end(), run, prev);
            continue;
        }
        uint8_t extended = 0;
        // The encoder writes this byte only when some bit is set, and its five known bits add up
        // to 31.
        if ((token & kExtended) && (!r.U8(extended) || extended == 0 || extended > 31)) return fail("an unknown frame token");
        Frame f = prev;
        f.commands = lastRead;
        if (token & kStepChanged) {
            uint64_t v;
            if (!r.Var(v)) return fail("the frames are cut short");
            if (v == 0) {
                if (!r.F32(f.step)) return fail("the frames are cut short");
            } else {
                const long prevUnits = GridUnits(prev.step);
                const int64_t units = static_cast<int64_t>(prevUnits) + UnZigZag(v - 1);
                if (prevUnits < 0 || units < 0 || units > 1000000) return fail("a frame step out of range");
                f.step = engine::StepGrid::FromUnits(static_cast<long>(units));
            }
        }
        if ((extended & kScaleChanged) && !r.F32(f.scale)) return fail("the frames are cut short");
        // Set after the scale and before the optional live rate, so it follows a new scale unless
        // the file says otherwise.
        f.liveScale = f.scale;
        if ((extended & kLiveScale) && !r.F32(f.liveScale)) return fail("the frames are cut short");
        if (extended & kScreenChanged) {
            uint64_t width, height;
            if (!r.Var(width) || !r.Var(height)) return fail("the frames are cut short");
            if (width > 65536 || height > 65536) return fail("a screen size out of range");
            f.width = static_cast<int32_t>(width);
            f.height = static_cast<int32_t>(height);
        }
        if (extended & kReadToggled) f.read = !prev.read;
        if (extended & kSectorEntered) {
            uint64_t x, y;
            if (!r.Var(x) || !r.Var(y)) return fail("the frames are cut short");
            if (x > 1024 || y > 1024) return fail("a sector out of range");
            f.sectorX = static_cast<int32_t>(x);
            f.sectorY = static_cast<int32_t>(y);
        }
        if (token & kFlagsChanged) {
            uint8_t flags;
            if (!r.U8(flags)) return fail("the frames are cut short");
            if (flags > 7) return fail("unknown command flags");
            f.commands.absolute = flags & 1;
            f.commands.fire = flags & 2;
            f.commands.phaze = flags & 4;
        }
        for (int k = 0; k < 4; ++k) {
            if (!(token & (kValueChanged0 << k))) continue;
            uint64_t v;
            if (!r.Var(v)) return fail("the frames are cut short");
            float value = 0.0f;
            if (v == 0) {
                if (!r.F32(value)) return fail("the frames are cut short");
            } else {
                const long prevQ = ValueUnits(CommandValue(lastRead, k));
                const int64_t q = static_cast<int64_t>(prevQ < kValueLimit ? prevQ : 0) + UnZigZag(v - 1);
                if (q <= -kValueLimit || q >= kValueLimit) return fail("a command value out of range");
                value = static_cast<float>(q) / kValueUnits;
            }
            SetCommandValue(f.commands, k, value);
        }
        if (f.read) lastRead = f.commands;
        frames.push_back(f);
        prev = f;
        prev.sectorX = prev.sectorY = -1;
    }
    return true;
}

}  // namespace

bool Commands::operator==(const Commands& o) const {
    // Equality by bits has to agree with the change test in EncodeFrames: if -0.0 equalled 0.0
    // here, a frame that differs only in that would vanish into a run.
    uint32_t a[4], b[4];
    CommandValues(*this, a);
    CommandValues(o, b);
    return CommandFlags(*this) == CommandFlags(o) && std::memcmp(a, b, sizeof a) == 0;
}

bool Result::operator==(const Result& o) const {
    if (score != o.score || wave != o.wave || ships != o.ships || counters.size() != o.counters.size()) return false;
    // Counters must match in order as well as in name and value.
    for (size_t i = 0; i < counters.size(); ++i)
        if (counters[i].first != o.counters[i].first ||
            DoubleBits(counters[i].second) != DoubleBits(o.counters[i].second))
            return false;
    return true;
}

// Rounds a command onto the 1/4096 grid so that PutValue can store its change instead of the raw
// float: 0.3 becomes 1229/4096, about 0.30005. Values out of range and NaN pass through unchanged.
float SnapCommand(float value) {
    if (!(value > -4096.0f && value < 4096.0f)) return value;
    return static_cast<float>(std::lround(static_cast<double>(value) * kValueUnits)) / kValueUnits;
}

double Replay::PlayedSeconds() const {
    // Adds in double so that many small float steps do not pile up rounding error; the clock rate
    // plays no part.
    double total = 0.0;
    for (const Frame& f : frames) total += f.step;
    return total;
}

uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The usual reflected CRC-32, one bit at a time: the subtraction gives all ones when the
        // low bit is set and zero otherwise, so the polynomial is applied without a branch. The
        // ASCII digits 1 to 9 give 0xCBF43926.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::vector<uint8_t> Encode(const Replay& replay) {
    Writer w;
    for (char c : kMagic) w.U8(static_cast<uint8_t>(c));
    w.U16(Replay::kVersion);
    w.Text(replay.build);
    w.U8(replay.gameMode);
    w.U8(replay.viewMode);
    w.Text(replay.platform);
    w.U8(static_cast<uint8_t>((replay.autofire ? 1 : 0) | (replay.repeatfire ? 2 : 0) | (replay.campaignSwitch ? 4 : 0)));
    // A negative day goes through the unsigned cast and comes back the same in Decode.
    w.U32(static_cast<uint32_t>(replay.dailyDay));
    w.U64(static_cast<uint64_t>(replay.recordedAt));
    for (uint64_t s : replay.random) w.U64(s);
    w.F64(replay.timeScaled);
    w.F64(replay.timeUnscaled);
    w.F32(replay.lastDropTime);
    w.U8(static_cast<uint8_t>(replay.ending));
    w.U32(static_cast<uint32_t>(replay.result.score));
    w.U32(static_cast<uint32_t>(replay.result.wave));
    w.U32(static_cast<uint32_t>(replay.result.ships));
    w.Var(replay.result.counters.size());
    for (const auto& [name, value] : replay.result.counters) {
        w.Text(name);
        w.F64(value);
    }
    w.U32(static_cast<uint32_t>(replay.frames.size()));
    // Frames go to a writer of their own because both their raw and packed sizes precede them in
    // the file.
    Writer frames;
    EncodeFrames(replay.frames, frames);
    const std::vector<uint8_t> packed = Pack(frames.out);
    w.U32(static_cast<uint32_t>(frames.out.size()));
    w.U32(static_cast<uint32_t>(packed.size()));
    w.out.insert(w.out.end(), packed.begin(), packed.end());
    // Covers everything written so far, magic and version included, and has to stay the last
    // field.
    w.U32(Crc32(w.out.data(), w.out.size()));
    return w.out;
}

bool Decode(const std::vector<uint8_t>& bytes, Replay& out, std::string& error) {
    const auto fail = [&error](const std::string& why) {
        error = why;
        return false;
    };
    if (bytes.size() < 6 || std::memcmp(bytes.data(), kMagic, 4) != 0) return fail("not a replay file");
    Reader r(bytes.data() + 4, bytes.size() - 4);
    uint16_t version = 0;
    r.U16(version);
    // Tested before the checksum, so that a file of a later format is reported as such even if its
    // ending is laid out differently.
    if (version > Replay::kVersion)
        return fail("made by a newer version of the game (replay format " + std::to_string(version) + ", this one reads " +
                    std::to_string(Replay::kVersion) + ")");
    if (version == 0) return fail("not a replay file (format 0)");
    // Magic and version take 6 bytes and the checksum 4; body then reads what lies between.
    if (bytes.size() < 10) return fail("the file is cut short");
    const uint32_t stored = static_cast<uint32_t>(bytes[bytes.size() - 4]) | static_cast<uint32_t>(bytes[bytes.size() - 3]) << 8 |
                            static_cast<uint32_t>(bytes[bytes.size() - 2]) << 16 | static_cast<uint32_t>(bytes[bytes.size() - 1]) << 24;
    if (Crc32(bytes.data(), bytes.size() - 4) != stored) return fail("the file is damaged or cut short (checksum mismatch)");
    Reader body(bytes.data() + 6, bytes.size() - 10);
    Replay rp;
    rp.version = version;
    uint8_t flags = 0, ending = 0;
    uint32_t day = 0, score = 0, wave = 0, ships = 0, frameCount = 0, rawSize = 0, payload = 0;
    uint64_t at = 0, counters = 0;
    bool ok = body.Text(rp.build) && body.U8(rp.gameMode) && body.U8(rp.viewMode) && body.Text(rp.platform) &&
              body.U8(flags) && body.U32(day) && body.U64(at);
    for (uint64_t& s : rp.random) ok = ok && body.U64(s);
    ok = ok && body.F64(rp.timeScaled) && body.F64(rp.timeUnscaled) && body.F32(rp.lastDropTime) && body.U8(ending) &&
         body.U32(score) && body.U32(wave) && body.U32(ships) && body.Var(counters);
    if (!ok) return fail("the header is cut short");
    if (counters > kMaxCounters) return fail("too many counters");
    for (uint64_t i = 0; i < counters; ++i) {
        std::string name;
        double value;
        if (!body.Text(name) || !body.F64(value)) return fail("the header is cut short");
        rp.result.counters.emplace_back(name, value);
    }
    if (!body.U32(frameCount) || !body.U32(rawSize) || !body.U32(payload)) return fail("the header is cut short");
    if (rp.gameMode < 1 || rp.gameMode > 2 || rp.viewMode < 1 || rp.viewMode > 2) return fail("an unknown game or view mode");
    if (rp.platform != "pc" && rp.platform != "touch" && rp.platform != "tv") return fail("an unknown platform");
    if (ending > static_cast<uint8_t>(Ending::Abandoned)) return fail("an unknown ending");
    if (frameCount > kMaxFrames) return fail("too many frames");
    // NaN fails these comparisons, so the negated form rejects it as well.
    if (!(rp.timeScaled >= 0.0 && rp.timeScaled < 1e9 && rp.timeUnscaled >= 0.0 && rp.timeUnscaled < 1e9))
        return fail("the clocks are out of range");
    rp.autofire = flags & 1;
    rp.repeatfire = flags & 2;
    rp.campaignSwitch = flags & 4;
    rp.dailyDay = static_cast<int32_t>(day);
    rp.recordedAt = static_cast<int64_t>(at);
    rp.ending = static_cast<Ending>(ending);
    rp.result.score = static_cast<int32_t>(score);
    rp.result.wave = static_cast<int32_t>(wave);
    rp.result.ships = static_cast<int32_t>(ships);
    const uint8_t* frameBytes = nullptr;
    if (!body.Bytes(payload, frameBytes)) return fail("the frames are cut short");
    if (!body.AtEnd()) return fail("unexpected bytes after the frames");
    // Each frame costs at least 1/128 of a token byte, and the packing gives back no more than it could.
    if (static_cast<uint64_t>(frameCount) > static_cast<uint64_t>(rawSize) * 128u || rawSize > kMaxFile)
        return fail("the frames do not add up");
    std::vector<uint8_t> raw;
    if (!Unpack(frameBytes, payload, rawSize, raw)) return fail("the frames are damaged");
    Reader fr(raw.data(), raw.size());
    std::string why;
    if (!DecodeFrames(fr, frameCount, rp.frames, why)) return fail(why);
    if (!fr.AtEnd()) return fail("unexpected bytes after the frames");
    // out is assigned only here, so a failed Decode leaves the caller's replay as it was.
    out = std::move(rp);
    return true;
}

namespace {

constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

}  // namespace

bool DecodeBase64Url(const std::string& text, std::string& out) {
    out.clear();
    uint32_t bits = 0;
    int have = 0;
    for (char c : text) {
        if (c == '=') break;
        const int v = Sextet(c);
        if (v < 0) return false;
        bits = (bits << 6) | static_cast<uint32_t>(v);
        have += 6;
        if (have >= 8) {
            have -= 8;
            out.push_back(static_cast<char>((bits >> have) & 0xFF));
        }
    }
    // Two or three characters in the last group leave 4 or 2 spare bits, while a single one leaves
    // 6, which makes no byte and is refused.
    return have < 6;
}

std::string EncodeBase64Url(const std::string& bytes) {
    std::string out;
    uint32_t bits = 0;
    int have = 0;
    // unsigned char keeps a byte above 0x7F from being sign-extended over the bits already
    // collected.
    for (unsigned char c : bytes) {
        bits = (bits << 8) | c;
        have += 8;
        while (have >= 6) {
            have -= 6;
            out.push_back(kAlphabet[(bits >> have) & 63]);
        }
    }
    // Fills the last character with zero bits and adds no '=': "Hi" leaves 4 bits over and becomes
    // "SGk".
    if (have > 0) out.push_back(kAlphabet[(bits << (6 - have)) & 63]);
    return out;
}

bool ReadFile(const std::string& path, Replay& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure, and the size limit comes before the allocation.
    if (size < 0 || static_cast<size_t>(size) > kMaxFile) {
        error = "not a replay file (too large)";
        return false;
    }
    in.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = "cannot be read";
        return false;
    }
    return Decode(bytes, out, error);
}

bool WriteFile(const std::string& path, const Replay& replay, std::string& error) {
    const std::vector<uint8_t> bytes = Encode(replay);
    // path is touched only by the rename, so a failed write leaves what was there before.
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
            error = "cannot write " + temp;
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace replay
