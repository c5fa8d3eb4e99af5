/*
 * Finds, from a given index on, the first UTF-16 unit or byte at or below a limit or equal to a
 * second value, and tells whether every byte is below 0x80. Where the compiler targets SSE2, each
 * function first checks whole 16-byte blocks, then finishes with a plain loop over what is left,
 * so both paths give the same index. When nothing matches, the size is returned.
 */
#include "store/TextScan.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

qsizetype findLowCharacter(QStringView text, char16_t limit, char16_t also, qsizetype from)
{
    const char16_t* const data = text.utf16();
    const qsizetype size = text.size();
    qsizetype i = from;
#ifdef __SSE2__
    const __m128i limits = _mm_set1_epi16(short(limit));
    const __m128i alsos = _mm_set1_epi16(short(also));
    const __m128i zero = _mm_setzero_si128();
    for (; size - i >= 8; i += 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        // At or below the limit: nothing is left once the limit is taken off, unsigned.
        const __m128i low = _mm_cmpeq_epi16(_mm_subs_epu16(chars, limits), zero);
        // Each 16-bit lane that matches sets two mask bits, so halving the trailing zero count
        // gives the lane. For example, a match in lane 3 sets bits 6 and 7, and 6 / 2 = 3.
        const int hits = _mm_movemask_epi8(_mm_or_si128(low, _mm_cmpeq_epi16(chars, alsos)));
        if (hits != 0)
            return i + __builtin_ctz(unsigned(hits)) / 2;
    }
#endif
    // Handles the fewer than eight units left after the last full block. A `from` beyond the size
    // skips both loops and yields the size.
    for (; i < size; ++i)
        if (data[i] <= limit || data[i] == also)
            return i;
    return size;
}

qsizetype findLowByte(QByteArrayView bytes, uchar limit, uchar also, qsizetype from)
{
    const uchar* const data = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = from;
#ifdef __SSE2__
    const __m128i limits = _mm_set1_epi8(char(limit));
    const __m128i alsos = _mm_set1_epi8(char(also));
    const __m128i zero = _mm_setzero_si128();
    for (; size - i >= 16; i += 16) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i low = _mm_cmpeq_epi8(_mm_subs_epu8(chars, limits), zero);
        const int hits = _mm_movemask_epi8(_mm_or_si128(low, _mm_cmpeq_epi8(chars, alsos)));
        // Byte lanes set one mask bit each, so the trailing zero count is the offset itself.
        if (hits != 0)
            return i + __builtin_ctz(unsigned(hits));
    }
#endif
    for (; i < size; ++i)
        if (data[i] <= limit || data[i] == also)
            return i;
    return size;
}

bool isAsciiBytes(QByteArrayView bytes)
{
    const uchar* const data = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
#ifdef __SSE2__
    // The high bit of each byte, gathered sixteen at a time.
    for (; size - i >= 16; i += 16)
        if (_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i))) != 0)
            return false;
#endif
    for (; i < size; ++i)
        if (data[i] >= 0x80)
            return false;
    return true;
}
