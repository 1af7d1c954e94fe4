/*
 * Recovers rows from a store file's raw bytes without SQLite, and computes the checksum that tells
 * a row from noise. PageScan takes each byte offset of each page as the possible start of a cell:
 * Layout says how much of the payload lies in that page, the record header gives the types and
 * sizes of four columns, and Gather joins a payload that continues on overflow pages. A candidate
 * reaches the callback only if its stored checksum equals PrefsChecksum over the decoded columns,
 * so decoding and hashing must agree on types and values.
 */
#include "engine/prefs/PrefsPages.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

constexpr int integerType = 1, floatType = 2, textType = 3, blobType = 4;

// FNV-1a: each step is a bijection of the state, so two inputs of one length differing in one byte
// always end apart.
struct Hash {
    uint64_t state = 14695981039346656037ull;

    void Bytes(std::string_view bytes) {
        for (unsigned char c : bytes) state = (state ^ c) * 1099511628211ull;
    }
    // Takes the lowest byte first by shifting, so the result does not depend on the machine's byte
    // order.
    void Number(uint64_t number) {
        for (int i = 0; i < 8; ++i) state = (state ^ ((number >> (8 * i)) & 0xff)) * 1099511628211ull;
    }
};

// The file's layout, as far as it matters here (no reserved bytes: the store never asks for any).
struct Layout {
    // Stays in force when the file is shorter than 100 bytes or declares a size that is not a
    // power of two from 512 to 65536, so a damaged header does not stop the scan.
    size_t pageSize    = 4096;
    size_t pages       = 0;
    size_t maxLocal    = 0;  // the most payload a cell holds in its page
    size_t minLocal    = 0;

    explicit Layout(std::string_view file) {
        if (file.size() >= 100) {
            const size_t declared = (static_cast<uint8_t>(file[16]) << 8) | static_cast<uint8_t>(file[17]);
            // 65536 does not fit the two-byte field, so the format writes it as 1.
            const size_t size     = declared == 1 ? 65536 : declared;
            if (size >= 512 && size <= 65536 && (size & (size - 1)) == 0) pageSize = size;
        }
        // Rounded up so that a cut-off last page is scanned too: 4097 bytes make two pages of
        // 4096.
        pages    = (file.size() + pageSize - 1) / pageSize;
        // With 4096-byte pages this gives 1002, and 489 for minLocal.
        maxLocal = (pageSize - 12) * 64 / 255 - 23;
        minLocal = (pageSize - 12) * 32 / 255 - 23;
    }

    // SQLite's rule for index b-tree cells (a table without rowid is one).
    size_t Local(uint64_t payload) const {
        if (payload <= maxLocal) return static_cast<size_t>(payload);
        // Keeps locally what would not fill a last overflow page, if that fits. With 4096-byte
        // pages a payload of 5000 gives 489 + 4511 % 4092 = 908 local bytes and one full overflow
        // page; 2000 gives k = 2000, above 1002, so 489 stay.
        const size_t k = minLocal + static_cast<size_t>((payload - minLocal) % (pageSize - 4));
        return k <= maxLocal ? k : minLocal;
    }
};

// The bytes used, 0 when the varint runs past `end`.
size_t Varint(const uint8_t* p, const uint8_t* end, uint64_t& value) {
    value = 0;
    for (size_t i = 0; i < 8; ++i) {
        if (p + i >= end) return 0;
        value = (value << 7) | (p[i] & 0x7f);
        if (!(p[i] & 0x80)) return i + 1;
    }
    // A ninth byte carries eight bits instead of seven, which completes 64; its top bit is data,
    // not a continuation mark.
    if (p + 8 >= end) return 0;
    value = (value << 8) | p[8];
    return 9;
}

uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Bytes of a record column of serial type `serial`; SIZE_MAX for the two reserved types.
size_t SerialSize(uint64_t serial) {
    static constexpr size_t fixed[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    if (serial < 10) return fixed[serial];
    if (serial < 12) return SIZE_MAX;
    // Even types are blobs and odd ones text: 17 is a text of (17 - 12) / 2 = 2 bytes.
    return static_cast<size_t>((serial - 12) / 2);
}

bool IsInteger(uint64_t serial) { return (serial >= 1 && serial <= 6) || serial == 8 || serial == 9; }

long long ReadInteger(uint64_t serial, const uint8_t* p) {
    // Types 8 and 9 are the constants 0 and 1 without a body, so they must return before p[0] is
    // read.
    if (serial == 8) return 0;
    if (serial == 9) return 1;
    const size_t size  = SerialSize(serial);
    // Starting from all ones extends the sign of a short negative number: the single byte 0xFE
    // becomes -2.
    uint64_t     value = (p[0] & 0x80) ? ~uint64_t{0} : 0;
    for (size_t i = 0; i < size; ++i) value = (value << 8) | p[i];
    return static_cast<long long>(value);
}

// Text and blobs are not copied: the cell's view points into the record, which must outlive it. A
// null keeps the default type 5.
PrefsCell ReadCell(uint64_t serial, const uint8_t* p) {
    PrefsCell cell;
    if (serial == 0) return cell;
    if (IsInteger(serial)) {
        cell.type    = integerType;
        cell.integer = ReadInteger(serial, p);
    } else if (serial == 7) {
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = (bits << 8) | p[i];
        cell.type = floatType;
        std::memcpy(&cell.real, &bits, sizeof bits);
    } else {
        cell.type  = serial % 2 ? textType : blobType;
        cell.bytes = std::string_view(reinterpret_cast<const char*>(p), SerialSize(serial));
    }
    return cell;
}

class PageScan {
public:
    PageScan(std::string_view file, const std::function<void(const PrefsPageRow&)>& found)
        : begin(reinterpret_cast<const uint8_t*>(file.data())), size(file.size()), layout(file), found(found) {}

    void Run() {
        for (size_t page = 0; page < layout.pages; ++page) {
            const size_t start = page * layout.pageSize;
            const size_t end   = std::min(size, start + layout.pageSize);
            // Moves on by one byte even after a hit, so older copies of a row left in the file are
            // reported as well; the callback has to choose between rows of one key.
            for (size_t at = start; at < end; ++at) TryCell(begin + at, begin + end);
        }
    }

private:
    // A cell is its payload's size, as much of the payload as the page holds and, for a longer one, the
    // number of its first overflow page; the payload is a record of key, value, save number, checksum.
    void TryCell(const uint8_t* at, const uint8_t* pageEnd) {
        uint64_t payload = 0;
        const size_t sizeBytes = Varint(at, pageEnd, payload);
        // Five bytes are the least a header takes: its size and four column types. Key "hp", value
        // 7, save number 3 and an eight-byte checksum make 5 + 2 + 1 + 1 + 8 = 17.
        if (sizeBytes == 0 || payload < 5 || payload > size) return;
        const uint8_t* local      = at + sizeBytes;
        const size_t   localBytes = layout.Local(payload);
        if (static_cast<size_t>(pageEnd - local) < localBytes + (localBytes < payload ? 4 : 0)) return;

        uint64_t       headerBytes = 0;
        const size_t   headerSize  = Varint(local, local + localBytes, headerBytes);
        // The header's size counts its own byte. Four types of at most nine bytes and that byte
        // make 37, so the limit of 40 drops no real row.
        if (headerSize == 0 || headerBytes < 5 || headerBytes > localBytes || headerBytes > 40) return;
        uint64_t       serial[4];
        const uint8_t* p         = local + headerSize;
        const uint8_t* headerEnd = local + headerBytes;
        size_t         bodyBytes = 0;
        for (uint64_t& s : serial) {
            const size_t used = Varint(p, headerEnd, s);
            if (used == 0) return;
            p += used;
            const size_t columnBytes = SerialSize(s);
            if (columnBytes == SIZE_MAX) return;
            bodyBytes += columnBytes;
        }
        if (p != headerEnd || headerBytes + bodyBytes != payload) return;
        // The key must be text (odd, from 13, which is the empty text) and the checksum an
        // integer; the save number may be null and then counts as 0.
        if (serial[0] < 13 || serial[0] % 2 == 0 || !(serial[2] == 0 || IsInteger(serial[2])) || !IsInteger(serial[3]))
            return;

        const uint8_t* record = local;
        // A payload that fits is decoded in place. A longer one is joined only now, after its
        // header has passed, so few false candidates cost a walk through overflow pages.
        if (localBytes < payload) {
            if (!Gather(local, localBytes, payload)) return;
            record = gathered.data();
        }
        const uint8_t* column = record + headerBytes;
        PrefsPageRow   row;
        row.key = std::string_view(reinterpret_cast<const char*>(column), SerialSize(serial[0]));
        column += SerialSize(serial[0]);
        row.value = ReadCell(serial[1], column);
        column += SerialSize(serial[1]);
        row.written = serial[2] == 0 ? 0 : ReadInteger(serial[2], column);
        column += SerialSize(serial[2]);
        if (ReadInteger(serial[3], column) != PrefsChecksum(row.key, row.value, row.written)) return;
        found(row);
    }

    // The whole payload into `gathered`, following the chain of overflow pages.
    bool Gather(const uint8_t* local, size_t localBytes, uint64_t payload) {
        gathered.assign(local, local + localBytes);
        uint32_t page = BigEndian32(local + localBytes);
        size_t   left = static_cast<size_t>(payload) - localBytes;
        for (size_t hops = 0; left > 0; ++hops) {
            // Pages count from 1 and 0 ends a chain, so a 0 while bytes are still due means a
            // broken one. The limit on hops stops a chain that loops.
            if (page == 0 || page > layout.pages || hops >= layout.pages) return false;
            const size_t start = (page - 1) * layout.pageSize;
            const size_t take  = std::min(left, layout.pageSize - 4);
            // The last page of the file may be cut short; a value reaching past the end is given
            // up whole.
            if (start + 4 + take > size) return false;
            gathered.insert(gathered.end(), begin + start + 4, begin + start + 4 + take);
            left -= take;
            page = BigEndian32(begin + start);
        }
        return true;
    }

    const uint8_t*                                  begin;
    size_t                                          size;
    Layout                                          layout;
    const std::function<void(const PrefsPageRow&)>& found;
    // Reused from row to row to spare allocations, so the next long payload overwrites what an
    // earlier row's views pointed at.
    std::basic_string<uint8_t>                      gathered;
};

}  // namespace

// A string is viewed, not copied, so `value` must outlive the cell.
PrefsCell PrefsCell::Of(const PrefsValue& value) {
    PrefsCell cell;
    if (const int* number = std::get_if<int>(&value)) {
        cell.type    = integerType;
        cell.integer = *number;
    } else if (const float* real = std::get_if<float>(&value)) {
        if (!std::isnan(*real)) {
            cell.type = floatType;
            cell.real = *real;
        }
    } else {
        cell.type  = textType;
        cell.bytes = std::get<std::string>(value);
    }
    return cell;
}

// The order and width of what is hashed belong to the file format: changing them makes rows
// already stored fail their checksum. Lengths go in before the bytes, so key "ab" with text "c"
// and key "a" with text "bc" feed different input. A null adds nothing but its type.
long long PrefsChecksum(std::string_view key, const PrefsCell& value, long long written) {
    Hash hash;
    hash.Number(key.size());
    hash.Bytes(key);
    hash.Number(static_cast<uint64_t>(value.type));
    if (value.type == integerType) {
        hash.Number(static_cast<uint64_t>(value.integer));
    } else if (value.type == floatType) {
        uint64_t bits = 0;
        std::memcpy(&bits, &value.real, sizeof bits);
        hash.Number(bits);
    } else if (value.type == textType || value.type == blobType) {
        hash.Number(value.bytes.size());
        hash.Bytes(value.bytes);
    }
    hash.Number(static_cast<uint64_t>(written));
    return static_cast<long long>(hash.state);
}

// Calls `found` before returning, in file order, so both arguments need to last only for this
// call.
void ScanPrefsPages(std::string_view file, const std::function<void(const PrefsPageRow&)>& found) {
    PageScan(file, found).Run();
}

}  // namespace engine
