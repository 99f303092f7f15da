// Text clean-up in one pass per step.
//
// Each step is defined as "find the first piece, remove it, search again
// from the start". Done literally that is quadratic, and a line has no length
// limit, so every step here walks the text once and relies on why the
// literal loop never has to look back:
// - line-break markers cannot overlap one another and the "|" put in their
//   place is part of no marker, so each replacement neither hides nor makes
//   another marker: replacing them left to right gives the same text;
// - when a span from the first opener to the first closer is removed, what
//   stands before it holds neither an opener nor a closer, so the next first
//   opener and first closer lie after the removed span;
// - the three entities cannot overlap, and the single character that stands
//   in for a decoded one is part of none of them, so each entity's first
//   occurrence in the text left by the one before is its first occurrence in
//   the text before any of them was decoded.
//
// Markers and groups are written from the text into a fresh result. Where
// SSE2 is available (every x86-64) whole blocks of 64 bytes are classified
// at once into bit masks, one bit per byte, and the bytes to keep are
// squeezed together 16 at a time; the portable code does the same with a
// search for the next byte that matters, and finishes the last bytes of
// every text.
#include "convert/TextCleanup.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "model/Strings.h"

#if defined(__SSE2__) && !defined(SUBTRAK_CLEANUP_PORTABLE)
#define SUBTRAK_CLEANUP_VECTORS 1
#include <emmintrin.h>
#else
#define SUBTRAK_CLEANUP_VECTORS 0
#endif

namespace subtrak {

namespace {

// --- Scanning ------------------------------------------------------------

constexpr std::uint64_t Ones = 0x0101010101010101;
constexpr std::uint64_t Highs = 0x8080808080808080;
constexpr bool LittleEndian = std::endian::native == std::endian::little;

std::uint64_t Load64(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The high bit of every byte of `word` that equals `c`. Bytes above (later
// than) a match may be flagged falsely, so only the lowest flag is exact; the
// lowest flag of several such masks or-ed together is exact too.
std::uint64_t MatchBytes(std::uint64_t word, char c)
{
    const std::uint64_t x = word ^ (Ones * static_cast<unsigned char>(c));
    return (x - Ones) & ~x & Highs;
}

// The first byte in [p, end) that is one of `chars`, or `end`.
template <typename... TChars>
const char* FindAny(const char* p, const char* end, TChars... chars)
{
    const auto isOne = [&](char c) { return ((c == chars) || ...); };
    if (p < end && isOne(*p))  // dense texts: the next piece follows at once
        return p;
    if constexpr (LittleEndian) {
        for (; end - p >= 8; p += 8) {
            const std::uint64_t word = Load64(p);
            const std::uint64_t found = (MatchBytes(word, chars) | ...);
            if (found != 0)
                return p + std::countr_zero(found) / 8;
        }
    }
    while (p < end && !isOne(*p))
        ++p;
    return p;
}

// Copies [from, to) to `out` and returns the end of the copy. The two may
// overlap: a clean-up done in the text's own memory writes behind where it
// reads.
char* CopyBytes(char* out, const char* from, const char* to)
{
    const std::size_t count = static_cast<std::size_t>(to - from);
    if (count != 0)
        std::memmove(out, from, count);
    return out + count;
}

// A result is written into a string as long as the text and then cut to what
// was written. No result is longer than the text it is made from, and no
// store runs past the end of the text bytes it was made from (the vector
// code stores whole pieces of 16 or 8, each within the part of the text it
// comes from and already loaded), so the room suffices; for the same reason
// the result may be written over the text itself.
std::string ResultRoom(std::string_view text)
{
    return std::string(text.size(), '\0');
}

void CutResult(std::string& result, const char* end)
{
    result.resize(static_cast<std::size_t>(end - result.data()));
    // A huge text that lost most of its bytes (a line of nothing but tags)
    // should not keep its whole room: the importers hold on to the result.
    constexpr std::size_t SpareLimit = 64 * 1024;
    if (result.capacity() - result.size() > SpareLimit && result.size() < result.capacity() / 2)
        result.shrink_to_fit();
}

// --- Blocks of 64 bytes --------------------------------------------------

#if SUBTRAK_CLEANUP_VECTORS

constexpr std::ptrdiff_t BlockSize = 64;

__m128i Load16(const char* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

void Store16(char* p, __m128i bytes)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), bytes);
}

// Bit i set for every byte i of the 16 whose lane in `lanes` is all ones.
std::uint64_t Bits16(__m128i lanes)
{
    return static_cast<std::uint32_t>(_mm_movemask_epi8(lanes));
}

// The 64 bytes of a block, in four parts of 16.
struct TBlock {
    __m128i Part[4];
};

TBlock LoadBlock(const char* p)
{
    return {{Load16(p), Load16(p + 16), Load16(p + 32), Load16(p + 48)}};
}

// Bit i set for every byte i of the block that equals `c`.
std::uint64_t MatchBlock(const TBlock& block, char c)
{
    const __m128i wanted = _mm_set1_epi8(c);
    std::uint64_t bits = 0;
    for (int part = 0; part < 4; ++part)
        bits |= Bits16(_mm_cmpeq_epi8(block.Part[part], wanted)) << (16 * part);
    return bits;
}

// Dropping bytes from eight: each kept byte moves down by the number of
// dropped bytes below it. Moving them in three steps, by 1, 2 and then 4
// bytes as the bits of that number say, never puts a byte onto another that
// is still in use (the "compress" of Hacker's Delight, 7-4; the table check
// below proves it for all 256 cases), and each step is an and, a shift and
// an or, on both halves of 16 bytes at once.
struct TSqueezeTable {
    std::uint64_t Masks[256][4];  // the kept bytes, then those moved by 1, 2, 4
    std::uint8_t Counts[256];     // the number of kept bytes
};

constexpr TSqueezeTable MakeSqueezeTable()
{
    TSqueezeTable table{};
    for (unsigned keep = 0; keep < 256; ++keep) {
        unsigned dropped = 0;
        for (unsigned i = 0; i < 8; ++i) {
            if (((keep >> i) & 1) == 0) {
                ++dropped;
                continue;
            }
            table.Masks[keep][0] |= std::uint64_t{0xFF} << (8 * i);
            unsigned at = i;  // where the byte stands before each step
            for (unsigned step = 0; step < 3; ++step) {
                if (((dropped >> step) & 1) != 0) {
                    table.Masks[keep][step + 1] |= std::uint64_t{0xFF} << (8 * at);
                    at -= 1u << step;
                }
            }
        }
        table.Counts[keep] = static_cast<std::uint8_t>(8 - dropped);
    }
    return table;
}

constexpr TSqueezeTable SqueezeTable = MakeSqueezeTable();

// The three steps on eight bytes numbered 1 to 8 leave the kept ones, in
// order, at the bottom, for every choice of bytes to keep.
constexpr bool SqueezeTableWorks()
{
    for (unsigned keep = 0; keep < 256; ++keep) {
        const std::uint64_t* const masks = SqueezeTable.Masks[keep];
        std::uint64_t bytes = 0x0807060504030201 & masks[0];
        for (unsigned step = 0; step < 3; ++step) {
            const std::uint64_t moving = bytes & masks[step + 1];
            bytes = (bytes ^ moving) | (moving >> (8u << step));
        }
        std::uint64_t expected = 0;
        unsigned count = 0;
        for (unsigned i = 0; i < 8; ++i) {
            if (((keep >> i) & 1) != 0)
                expected |= std::uint64_t{i + 1} << (8 * count++);
        }
        if (bytes != expected || SqueezeTable.Counts[keep] != count)
            return false;
    }
    return true;
}
static_assert(SqueezeTableWorks());

// Copies the bytes of `bytes` whose bits are set in `keep` (16 bits) to
// `out` and returns the end of the copy. It writes eight bytes from `out`
// and eight from the end of the lower half's copy: no more than 16 in all.
char* Squeeze16(char* out, __m128i bytes, std::uint64_t keep)
{
    const std::uint64_t* const low = SqueezeTable.Masks[keep & 0xFF];
    const std::uint64_t* const high = SqueezeTable.Masks[(keep >> 8) & 0xFF];
    const auto masks = [&](int k) {
        return _mm_set_epi64x(static_cast<long long>(high[k]), static_cast<long long>(low[k]));
    };
    __m128i squeezed = _mm_and_si128(bytes, masks(0));
    __m128i moving = _mm_and_si128(squeezed, masks(1));
    squeezed = _mm_or_si128(_mm_xor_si128(squeezed, moving), _mm_srli_epi64(moving, 8));
    moving = _mm_and_si128(squeezed, masks(2));
    squeezed = _mm_or_si128(_mm_xor_si128(squeezed, moving), _mm_srli_epi64(moving, 16));
    moving = _mm_and_si128(squeezed, masks(3));
    squeezed = _mm_or_si128(_mm_xor_si128(squeezed, moving), _mm_srli_epi64(moving, 32));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), squeezed);
    out += SqueezeTable.Counts[keep & 0xFF];
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_unpackhi_epi64(squeezed, squeezed));
    return out + SqueezeTable.Counts[(keep >> 8) & 0xFF];
}

// Writes the bytes of the block whose bits are set in `keep` to `out` and
// returns the end of the copy; each part of 16 writes no more than 16 bytes
// from where the copy of the parts before it ends. Parts kept whole or
// dropped whole, the common case, cost a store or nothing; the rest cost a
// squeeze, however many pieces are dropped from them.
char* EmitBlock(char* out, const TBlock& block, std::uint64_t keep)
{
    for (int part = 0; part < 4; ++part) {
        const std::uint64_t bits = (keep >> (16 * part)) & 0xFFFF;
        if (bits == 0xFFFF) {
            Store16(out, block.Part[part]);
            out += 16;
        } else if (bits != 0) {
            out = Squeeze16(out, block.Part[part], bits);
        }
    }
    return out;
}

#endif

// --- Line-break markers --------------------------------------------------

// Four bytes as one word, in the machine's byte order.
constexpr std::uint32_t Word32(unsigned char a, unsigned char b, unsigned char c, unsigned char d)
{
    return std::bit_cast<std::uint32_t>(std::array<unsigned char, 4>{a, b, c, d});
}
constexpr std::uint16_t Word16(unsigned char a, unsigned char b)
{
    return std::bit_cast<std::uint16_t>(std::array<unsigned char, 2>{a, b});
}

// Or-ing 0x20 into a letter gives its lower case, and only the two cases of
// a letter give it. Or-ing 0x21 folds "b", "B", "c" and "C" (and nothing
// else) to "c", so the four bracketed markers are two words.
constexpr std::uint32_t BracketFold = Word32(0, 0x21, 0x20, 0);
constexpr std::uint32_t SquareMarker = Word32('[', 'c', 'r', ']');
constexpr std::uint32_t AngleMarker = Word32('<', 'c', 'r', '>');
constexpr std::uint16_t BackslashFold = Word16(0, 0x20);
constexpr std::uint16_t BackslashMarker = Word16('\\', 'n');

// The length of the marker at p, or 0 when none starts there.
std::size_t MarkerLength(const char* p, const char* end)
{
    const std::ptrdiff_t left = end - p;
    if (left >= 4) {
        std::uint32_t word;
        std::memcpy(&word, p, sizeof word);
        word |= BracketFold;
        if (word == SquareMarker || word == AngleMarker)
            return 4;
    }
    if (left >= 2) {
        std::uint16_t word;
        std::memcpy(&word, p, sizeof word);
        if ((word | BackslashFold) == BackslashMarker)
            return 2;
    }
    return 0;
}

#if SUBTRAK_CLEANUP_VECTORS

// Marks the line breaks of whole blocks from `read` on, writing to `out`;
// returns the end of the output and moves `read` to the first byte not dealt
// with. Since markers do not overlap, every byte that starts one is found
// exactly by looking at it and the three after it, and the bytes it covers
// can be dropped without looking at anything else.
char* MarkBlocks(const char*& read, const char* end, char* out)
{
    const __m128i square = _mm_set1_epi8('[');
    const __m128i angle = _mm_set1_epi8('<');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i two = _mm_set1_epi8(2);
    const __m128i fold = _mm_set1_epi8(0x20);
    const __m128i foldBc = _mm_set1_epi8(0x21);
    const __m128i lowerC = _mm_set1_epi8('c');
    const __m128i lowerR = _mm_set1_epi8('r');
    const __m128i lowerN = _mm_set1_epi8('n');
    const __m128i bar = _mm_set1_epi8('|');
    const char* p = read;
    std::uint64_t carried = 0;  // bytes of a marker begun in the block before
    // A marker that starts in the block may reach three bytes past it.
    for (; end - p >= BlockSize + 3; p += BlockSize) {
        std::uint64_t longStarts = 0;   // "[br]", "<br>", "[cr]", "<cr>"
        std::uint64_t shortStarts = 0;  // "\n"
        TBlock block;
        for (int part = 0; part < 4; ++part) {
            const char* q = p + 16 * part;
            const __m128i b0 = Load16(q);
            const __m128i b1 = Load16(q + 1);
            const __m128i b2 = Load16(q + 2);
            const __m128i b3 = Load16(q + 3);
            // "]" and ">" stand two above "[" and "<", so one comparison
            // pairs each closing bracket with its own opening one.
            const __m128i brackets = _mm_and_si128(
                _mm_or_si128(_mm_cmpeq_epi8(b0, square), _mm_cmpeq_epi8(b0, angle)),
                _mm_cmpeq_epi8(_mm_add_epi8(b0, two), b3));
            const __m128i letters = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(b1, foldBc), lowerC),
                                                  _mm_cmpeq_epi8(_mm_or_si128(b2, fold), lowerR));
            const __m128i isLong = _mm_and_si128(brackets, letters);
            const __m128i isShort = _mm_and_si128(_mm_cmpeq_epi8(b0, backslash),
                                                  _mm_cmpeq_epi8(_mm_or_si128(b1, fold), lowerN));
            const __m128i isStart = _mm_or_si128(isLong, isShort);
            block.Part[part] = _mm_or_si128(_mm_andnot_si128(isStart, b0), _mm_and_si128(isStart, bar));
            longStarts |= Bits16(isLong) << (16 * part);
            shortStarts |= Bits16(isShort) << (16 * part);
        }
        const std::uint64_t dropped =
            carried | (longStarts << 1) | (longStarts << 2) | (longStarts << 3) | (shortStarts << 1);
        // The bytes that markers near the end cover in the next block; they
        // follow one another from its first byte on.
        carried = (longStarts >> 61) | (longStarts >> 62) | (longStarts >> 63) | (shortStarts >> 63);
        out = EmitBlock(out, block, ~dropped);
    }
    read = p + std::countr_one(carried);
    return out;
}

#endif

// --- Groups and entities -------------------------------------------------

enum class TGroupState {
    Outside,  // the next opener starts a group, a closer ends the removal
    Inside,   // a group is open: openers are part of it, a closer ends it
    Done,     // a closer came first: the rest of the text stays as it is
};

// Where a removal of groups stands: the text before `Read` is dealt with and
// its result ends at `Write`; `OpenedAt` is the opener of an open group.
struct TGroupScan {
    const char* Read;
    char* Write;
    TGroupState State = TGroupState::Outside;
    const char* OpenedAt = nullptr;
#if SUBTRAK_CLEANUP_VECTORS
    // The block in which the open group began, as it was read: storing a
    // block may scribble up to 16 bytes past what it keeps, which in a
    // clean-up of the text's own memory can reach the opener, and a group
    // never closed is put back as it stood.
    const char* OpenBlockAt = nullptr;
    TBlock OpenBlock{};
#endif
};

#if SUBTRAK_CLEANUP_VECTORS

// Removes the groups of whole blocks. Each block is worked out at once from
// the bits of its openers and closers: a byte's fate depends only on the
// nearest opener or closer before it.
void StripGroupBlocks(TGroupScan& scan, const char* end, char open, char close)
{
    const char* p = scan.Read;
    char* out = scan.Write;
    bool inside = scan.State == TGroupState::Inside;
    for (; end - p >= BlockSize; p += BlockSize) {
        const TBlock block = LoadBlock(p);
        const std::uint64_t opens = MatchBlock(block, open);
        const std::uint64_t closes = MatchBlock(block, close);
        const std::uint64_t events = opens | closes;
        // The openers and closers that follow a closer (or come first while
        // outside a group): a one put just after each closer (and at the
        // start when outside) carries along the run of other bytes after it
        // and lands on the next opener or closer, and nowhere else.
        const std::uint64_t afterClose = (~events + (closes << 1) + (inside ? 0 : 1)) & events;
        std::uint64_t starts = afterClose & opens;  // each opens a group
        std::uint64_t ends = closes & ~afterClose;  // each closes one
        std::uint64_t before = ~std::uint64_t{0};
        const std::uint64_t strays = afterClose & closes;  // a closer first: the end
        if (strays != 0) {
            before = (std::uint64_t{1} << std::countr_zero(strays)) - 1;
            starts &= before;
            ends &= before;
        }
        // Starts and ends alternate, so the sum of 2^(end+1) - 2^start over
        // the groups is the bits from each start to its end; a group still
        // open at the block's end (or open since before it: a start at bit
        // 0) wraps round to run to the top bit.
        const std::uint64_t removed = (ends << 1) - (starts | (inside ? 1 : 0));
        // From a stray closer on the text stays as it is: the rest of the
        // block goes out with it, so that no byte still to be copied lies
        // where storing the block may scribble.
        out = EmitBlock(out, block, (~removed & before) | ~before);
        if (strays != 0) {
            scan.State = TGroupState::Done;
            scan.Read = p + BlockSize;
            scan.Write = out;
            return;
        }
        if (events != 0) {
            const int last = 63 - std::countl_zero(events);
            inside = ((opens >> last) & 1) != 0;
            if (inside && starts != 0) {  // the group left open began in this block
                scan.OpenedAt = p + (63 - std::countl_zero(starts));
                scan.OpenBlockAt = p;
                scan.OpenBlock = block;
            }
        }
    }
    scan.State = inside ? TGroupState::Inside : TGroupState::Outside;
    scan.Read = p;
    scan.Write = out;
}

#endif

// Writes the open group and all after it, from `out` on; returns the end.
// Nothing is written from the opener on once it is found (out never passes
// the opener), except the scribble of the block it stands in.
char* PutBackOpenGroup(const TGroupScan& scan, char* out, const char* end)
{
#if SUBTRAK_CLEANUP_VECTORS
    if (scan.OpenBlockAt) {
        char saved[BlockSize];
        for (int part = 0; part < 4; ++part)
            Store16(saved + 16 * part, scan.OpenBlock.Part[part]);
        const char* const blockEnd = scan.OpenBlockAt + BlockSize;
        out = CopyBytes(out, saved + (scan.OpenedAt - scan.OpenBlockAt), saved + BlockSize);
        return CopyBytes(out, blockEnd, end);
    }
#endif
    return CopyBytes(out, scan.OpenedAt, end);
}

// Removes the groups of what is left of the text, up to `end`.
void FinishGroups(TGroupScan& scan, const char* end, char open, char close)
{
    const char* p = scan.Read;
    char* out = scan.Write;
    for (;;) {
        if (scan.State == TGroupState::Done) {
            out = CopyBytes(out, p, end);
            break;
        }
        if (scan.State == TGroupState::Inside) {
            const char* const closer = FindAny(p, end, close);
            if (closer == end) {  // a group never closed stays, with all after it
                out = PutBackOpenGroup(scan, out, end);
                break;
            }
            p = closer + 1;
            scan.State = TGroupState::Outside;
        }
        const char* const first = FindAny(p, end, open, close);
        out = CopyBytes(out, p, first);
        p = first;
        if (first == end)
            break;
        if (*first == close) {
            scan.State = TGroupState::Done;
        } else {
            scan.OpenedAt = first;
#if SUBTRAK_CLEANUP_VECTORS
            scan.OpenBlockAt = nullptr;
#endif
            scan.State = TGroupState::Inside;
            ++p;
        }
    }
    scan.Read = end;
    scan.Write = out;
}

// Removes from [begin, end) the spans from the first `open` to the first
// `close` for as long as the first `close` stands after the first `open`,
// writing the rest from `out` on (which may be `begin`); returns its end.
char* StripGroupsInto(const char* begin, const char* end, char* out, char open, char close)
{
    TGroupScan scan{begin, out};
#if SUBTRAK_CLEANUP_VECTORS
    StripGroupBlocks(scan, end, open, close);
#endif
    FinishGroups(scan, end, open, close);
    return scan.Write;
}

bool IsAt(const char* p, const char* end, std::string_view lowerPiece)
{
    if (static_cast<std::size_t>(end - p) < lowerPiece.size())
        return false;
    for (std::size_t k = 0; k < lowerPiece.size(); ++k) {
        if (LowerChar(p[k]) != lowerPiece[k])
            return false;
    }
    return true;
}

struct TEntity {
    std::string_view Name;  // lower case
    char Character;
    const char* At;  // the first in the text, or the text's end
};

// Finds the first of each entity in [p, end), in one pass.
void FindEntities(const char* p, const char* const end, std::array<TEntity, 3>& entities)
{
    int missing = 0;
    for (TEntity& entity : entities) {
        entity.At = end;
        ++missing;
    }
    const auto check = [&](const char* at) {
        for (TEntity& entity : entities) {
            if (entity.At == end && IsAt(at, end, entity.Name)) {
                entity.At = at;
                --missing;
                return;
            }
        }
    };
#if SUBTRAK_CLEANUP_VECTORS
    // Only where an "&" stands with the first letter of a name still looked
    // for after it and a ";" where that name ends is a whole name compared;
    // or-ing 0x20 folds just the two cases of a letter.
    static_assert(sizeof "&nbsp;" == 7 && sizeof "&quot;" == 7 && sizeof "&amp;" == 6);
    const __m128i all = _mm_set1_epi8(-1);
    const __m128i none = _mm_setzero_si128();
    const auto wanted = [&](const TEntity& entity) { return entity.At == end ? all : none; };
    __m128i wantN = wanted(entities[0]);
    __m128i wantQ = wanted(entities[1]);
    __m128i wantA = wanted(entities[2]);
    const __m128i ampersand = _mm_set1_epi8('&');
    const __m128i semicolon = _mm_set1_epi8(';');
    const __m128i fold = _mm_set1_epi8(0x20);
    for (; missing > 0 && end - p >= 16 + 5; p += 16) {
        const __m128i letter = _mm_or_si128(Load16(p + 1), fold);
        const __m128i sixLong = _mm_and_si128(
            _mm_cmpeq_epi8(Load16(p + 5), semicolon),
            _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(letter, _mm_set1_epi8('n')), wantN),
                         _mm_and_si128(_mm_cmpeq_epi8(letter, _mm_set1_epi8('q')), wantQ)));
        const __m128i fiveLong = _mm_and_si128(_mm_cmpeq_epi8(Load16(p + 4), semicolon),
                                               _mm_and_si128(_mm_cmpeq_epi8(letter, _mm_set1_epi8('a')), wantA));
        const __m128i candidates =
            _mm_and_si128(_mm_cmpeq_epi8(Load16(p), ampersand), _mm_or_si128(sixLong, fiveLong));
        std::uint64_t bits = Bits16(candidates);
        if (bits == 0)
            continue;
        for (; bits != 0; bits &= bits - 1)
            check(p + std::countr_zero(bits));
        wantN = wanted(entities[0]);
        wantQ = wanted(entities[1]);
        wantA = wanted(entities[2]);
    }
#endif
    for (p = FindAny(p, end, '&'); missing > 0 && p != end; p = FindAny(p + 1, end, '&'))
        check(p);
}

// Replaces, in place, the first "&nbsp;", "&quot;" and "&amp;" (any letter
// case) by the one character each stands for.
void DecodeEntities(std::string& text)
{
    std::array<TEntity, 3> entities{{{"&nbsp;", ' ', nullptr}, {"&quot;", '"', nullptr}, {"&amp;", '&', nullptr}}};
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    FindEntities(begin, end, entities);
    std::array<const TEntity*, 3> found{};
    std::size_t count = 0;
    for (const TEntity& entity : entities) {
        if (entity.At != end)
            found[count++] = &entity;
    }
    if (count == 0)
        return;

    // The entities found cannot overlap; close the gaps from left to right.
    for (std::size_t i = 1; i < count; ++i) {  // at most three: sort by insertion
        for (std::size_t j = i; j > 0 && found[j]->At < found[j - 1]->At; --j)
            std::swap(found[j], found[j - 1]);
    }
    std::size_t write = 0;
    std::size_t read = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = static_cast<std::size_t>(found[i]->At - begin);
        std::memmove(text.data() + write, text.data() + read, at - read);
        write += at - read;
        text[write++] = found[i]->Character;
        read = at + found[i]->Name.size();
    }
    std::memmove(text.data() + write, text.data() + read, text.size() - read);
    text.resize(write + text.size() - read);
}

// --- Spaces --------------------------------------------------------------

constexpr std::uint64_t Spaces = Ones * ' ';

std::size_t LeadingSpaces(std::string_view text)
{
    std::size_t i = 0;
    if constexpr (LittleEndian) {
        for (; text.size() - i >= 8; i += 8) {
            const std::uint64_t other = Load64(text.data() + i) ^ Spaces;
            if (other != 0)
                return i + static_cast<std::size_t>(std::countr_zero(other) / 8);
        }
    }
    while (i < text.size() && text[i] == ' ')
        ++i;
    return i;
}

std::size_t TrailingSpaces(std::string_view text)
{
    std::size_t n = text.size();
    if constexpr (LittleEndian) {
        for (; n >= 8; n -= 8) {
            const std::uint64_t other = Load64(text.data() + n - 8) ^ Spaces;
            if (other != 0)
                return text.size() - n + static_cast<std::size_t>(std::countl_zero(other) / 8);
        }
    }
    while (n > 0 && text[n - 1] == ' ')
        --n;
    return text.size() - n;
}

void TrimInPlace(std::string& text)
{
    const std::size_t leading = LeadingSpaces(text);
    if (leading == text.size()) {
        text.clear();
        return;
    }
    text.resize(text.size() - TrailingSpaces(text));
    text.erase(0, leading);
}

}  // namespace

std::string TrimSpaces(std::string_view text)
{
    const std::size_t leading = LeadingSpaces(text);
    if (leading == text.size())
        return {};
    return std::string(text.substr(leading, text.size() - leading - TrailingSpaces(text)));
}

std::string TrimSpaces(std::string&& text)
{
    TrimInPlace(text);
    return std::move(text);
}

namespace {

// Marks the line breaks of [p, end), writing from `out` on (which may be
// `p`); returns the end of the result.
char* MarkLineBreaksInto(const char* p, const char* const end, char* out)
{
#if SUBTRAK_CLEANUP_VECTORS
    out = MarkBlocks(p, end, out);
#endif
    for (;;) {
        const char* const next = FindAny(p, end, '[', '<', '\\');
        out = CopyBytes(out, p, next);
        p = next;
        if (p == end)
            break;
        const std::size_t length = MarkerLength(p, end);
        if (length == 0) {
            *out++ = *p++;
        } else {
            *out++ = '|';
            p += length;
        }
    }
    return out;
}

// The clean-up of a text's own memory: the result is never longer than the
// text, so it is cut to size at the end.
template <typename TClean>
std::string CleanInPlace(std::string&& text, TClean clean)
{
    char* const begin = text.data();
    CutResult(text, clean(begin, begin + text.size(), begin));
    return std::move(text);
}

template <typename TClean>
std::string CleanCopy(std::string_view text, TClean clean)
{
    std::string result = ResultRoom(text);
    CutResult(result, clean(text.data(), text.data() + text.size(), result.data()));
    return result;
}

char* StripTagsInto(const char* begin, const char* end, char* out)
{
    return StripGroupsInto(begin, end, out, '<', '>');
}

char* StripBraceGroupsInto(const char* begin, const char* end, char* out)
{
    return StripGroupsInto(begin, end, out, '{', '}');
}

std::string FinishHtml(std::string&& result)
{
    DecodeEntities(result);
    TrimInPlace(result);
    return std::move(result);
}

std::string FinishBraces(std::string&& result)
{
    TrimInPlace(result);
    return std::move(result);
}

}  // namespace

std::string MarkLineBreaks(std::string_view text)
{
    return CleanCopy(text, MarkLineBreaksInto);
}

std::string MarkLineBreaks(std::string&& text)
{
    return CleanInPlace(std::move(text), MarkLineBreaksInto);
}

std::string StripHtml(std::string_view text)
{
    return FinishHtml(CleanCopy(text, StripTagsInto));
}

std::string StripHtml(std::string&& text)
{
    return FinishHtml(CleanInPlace(std::move(text), StripTagsInto));
}

std::string StripTags(std::string_view text)
{
    return CleanCopy(text, StripTagsInto);
}

std::string StripTags(std::string&& text)
{
    return CleanInPlace(std::move(text), StripTagsInto);
}

std::string StripBraces(std::string_view text)
{
    return FinishBraces(CleanCopy(text, StripBraceGroupsInto));
}

std::string StripBraces(std::string&& text)
{
    return FinishBraces(CleanInPlace(std::move(text), StripBraceGroupsInto));
}

}  // namespace subtrak
