/* vandrel/decode.h: decodes Vandrel's compressed pixel streams one row at a time, for firmware.
 *
 * One file, C99 and C++ alike, no allocation, nothing beyond <stdint.h> and <stddef.h>. Declarations
 * always; the implementation in the one source file that defines VANDREL_DECODE_IMPLEMENTATION before
 * including it. VANDREL_DECODE_NO_TEXTS leaves vandrel_decode_error()'s texts out (it then answers "");
 * VANDREL_DECODE_VERSION_1 adds reading streams of the first version. VANDREL_DECODE_PLANES adds reading
 * palettes and alpha planes (see PALETTES AND ALPHA PLANES below). Built by GCC for Thumb-1 (Cortex-M0,
 * M0+), a stream in memory is opened and its colours decoded by code written in assembly, and the C
 * decoder (for readers, planes and version 1) is linked only into a program that opens those;
 * VANDREL_DECODE_PLAIN_C leaves the assembly out for the C decoder alone (larger and slower there).
 *
 * MAKING A STREAM
 *     vandrel-convert --layout rgb565 --compress rle --header --name logo -o logo.h logo.png
 * gives `static const uint8_t logo[]` holding the stream (--c-style stdint for <stdint.h> types;
 * without --header the .bmc file is the bare stream).
 *
 * USING IT
 *     #define VANDREL_DECODE_IMPLEMENTATION
 *     #include "vandrel/decode.h"
 *
 *     struct vandrel_decoder d;
 *     static uint8_t row[480 * 3];
 *     if (vandrel_decode_open(&d, logo, sizeof logo) == 0 &&
 *         (size_t)d.width * d.bytes_per_pixel <= sizeof row) {
 *         for (uint16_t y = 0; y < d.height; ++y) {
 *             if (vandrel_decode_row(&d, row) != 0) break;
 *             push_row_to_display(y, row, d.width);
 *         }
 *     }
 *
 * Rows may repeat pixels of the row above, so every call for one picture must be given the SAME row
 * buffer, holding what the previous call left in it. A decoded row holds width pixels from the left,
 * each in the layout's bytes exactly as the raw colour stream (.bmc without --compress) holds them:
 * rgb565 high byte first, rgb565-le low byte first, rgb666 and rgb666-high red (blue when wired blue
 * first), green, blue, one byte each.
 *
 * PALETTES AND ALPHA PLANES (vandrel-convert --palette N, --alpha BITS), read where VANDREL_DECODE_PLANES
 * is defined before the implementation (it costs code; otherwise such a stream answers
 * VANDREL_DECODE_E_PLANES and vandrel_decode_palette() and vandrel_decode_planes() are left out): index_bits is then
 * the bits of an index (the palette holds 1 << index_bits colours) and alpha_bits those of an alpha level (1, 4 or 8),
 * each 0 without. Read the palette once with vandrel_decode_palette() into (1 << index_bits) * bytes_per_pixel bytes,
 * in the layout's bytes; then vandrel_decode_planes() gives each row's indices (width bytes, one index each, in place
 * of the colours) and its alpha levels (width bytes, one level each, 0 transparent to (1 << alpha_bits) - 1 opaque).
 * The alpha row, like the colour row, must be the same buffer on every call.
 *
 *     static uint8_t palette[16 * 2], indices[64], alpha[64];
 *     vandrel_decode_palette(&d, palette);
 *     while (vandrel_decode_planes(&d, indices, alpha) == 0) draw_row(indices, alpha, palette);
 *
 * RAM: struct vandrel_decoder (256 bytes on 32-bit targets, 296 on 64-bit ones) and the one row of
 * width * bytes_per_pixel bytes. Nothing else: no heap, a few words of stack.
 *
 * AVR PROGRAM MEMORY, FILES: a stream in flash (PROGMEM) cannot be read through a plain pointer; give
 * a reader instead, which copies the bytes at an offset out with pgm_read_byte (a file's reader seeks
 * and reads). Reads go forward, but a replay and a table's colours read bytes further back.
 *
 *     struct flash_stream { const uint8_t* data; size_t size; };
 *     static size_t read_flash(void* context, size_t offset, uint8_t* buffer, size_t count) {
 *         const struct flash_stream* s = (const struct flash_stream*)context;
 *         size_t i;
 *         if (offset >= s->size) return 0;
 *         if (count > s->size - offset) count = s->size - offset;
 *         for (i = 0; i < count; ++i) buffer[i] = pgm_read_byte(s->data + offset + i);
 *         return count;
 *     }
 *     static const struct flash_stream logo_stream = {logo, sizeof logo};
 *     vandrel_decode_open_reader_at(&d, read_flash, (void*)&logo_stream);
 *
 * CODES: every function answers 0 or a negative VANDREL_DECODE_E_* code, which vandrel_decode_error()
 * words. After a failure every call with that decoder answers the same code. Whatever the input, the
 * decoder reads no byte past `size` and writes no byte past width * bytes_per_pixel of the row.
 *
 * THE STREAM (VANDREL_STREAM_VERSION 3)
 *   bytes 0..3   "VRLE"
 *   byte 4       version: 3; 2 where neither a replay nor a colour table is used (version 3 without
 *                them, read alike); 1: the first version, see below
 *   byte 5       layout: VANDREL_LAYOUT_* (0..4)
 *   byte 6       flags: bit 0 wired blue first, bit 1 an alpha plane, bit 2 a palette, bit 3 a colour
 *                table (not beside a palette); bits 4..7 are zero (a decoder refuses a stream with a
 *                flag it does not know as a later version; version 2 has no bit 3)
 *   bytes 7, 8   height, high byte first; bytes 9, 10: width, high byte first
 *   with bit 1 or 2: two bytes, the bits of an index (1, 2, 4 or 8; 0 without a palette) and of an
 *                alpha level (1, 4 or 8; 0 without an alpha plane), then the palette's colours in
 *                the layout's bytes (1 << index bits of them)
 *   with bit 3:  a byte, the table's colours less one, then those colours in the layout's bytes
 *   then         each row, top row first: its colours as operations within the row (below), or its
 *                indices as a byte plane; then its alpha levels as a byte plane. After the last pixel
 *                a byte is an error (VANDREL_DECODE_E_TRAILING).
 *
 * A byte plane (indices, alpha levels: one byte a pixel, each below 1 << its bits) codes each row on
 * its own, counts as below:
 *   0x00-0x7F  literal: n = 1..383 (7-bit count) values follow
 *   0x80-0xBF  run: n = 1..319 (6-bit count) copies of the value that follows
 *   0xC0-0xFF  above: n = 1..319 (6-bit count) values as the row above had them (not in the top row)
 *
 * A pixel is handled as a number: rgb565 its 16-bit value, rgb666 and rgb666-high its three bytes
 * read high first. "Previous" is the pixel decoded last, across rows (0 before the first). A count n
 * is the first byte's low bits plus one; where those bits are all ones, a byte follows to be added.
 *   0x00-0x3F  literal: n = 1..319 (6-bit count) pixels follow in the layout's bytes
 *   0x40-0x7F  small steps: n = 1..319 (6-bit count), then (n + 1) / 2 bytes of two 4-bit codes,
 *              high nibble first; each pixel is the previous one plus VANDREL_STEPS_[code], one step of
 *              -1, 0 or +1 for each channel (first, green, last), at the channel's lowest bit
 *   0x80-0x9F  steps: n = 1..287 (5-bit count), then n bytes fffgggll, each pixel the previous one
 *              plus fff - 4 to the first channel, ggg - 4 to green and ll - 2 to the last
 *   0xA0-0xAF  replay: n = 1..270 (4-bit count), then two bytes D, high first: the n bytes of
 *              operations that start D bytes before this operation's first byte (D >= n) are read
 *              again here, as if they stood in its place. They hold whole operations, neither a replay
 *              nor same rows, and end with this row or before it
 *   0xB0-0xBF  tabled: n = 1..270 (4-bit count), then n bytes, each a colour's index in the table
 *   0xC0-0xDF  run: n = 1..287 (5-bit count) copies of the previous pixel
 *   0xE0-0xEF  above: n = 1..271 (4-bit count) pixels left as the row above had them
 *   0xF0-0xF7  match: n = 2..264 (3-bit count plus 2), then two bytes D, high first: the pixels at
 *              D pixels to the left in this row (D = 1..0x7FFF), or when D's top bit is set at
 *              D & 0x7FFF pixels to the right in the row above, copied pixel by pixel
 *   0xF8       same rows: the rest of this row and then the next k rows (k: the byte that follows)
 *              are as the row above
 *   0xF9-0xFF  (kept for a later version)
 * A step may not carry a channel out of its range, nor an operation run past its row; "above" and
 * the row above's matches cannot be in the top row.
 *
 * Version 1, read where VANDREL_DECODE_VERSION_1 is defined before the implementation (it costs code;
 * otherwise such a stream answers VANDREL_DECODE_E_VERSION_1; vandrel-convert --decode reads it): the same header with
 * byte 6 the wiring (0 or 1), then operations that run on across rows: 0x00-0x7F a literal of n = b + 1 pixels;
 * 0x80-0xFE a run of n = b - 0x7E copies of the pixel that follows; 0xFF then 0x00-0x7F: n = b + 1 pixels as the row
 * above; 0xFF then 0x80 + (n-1 >> 8), n-1 & 0xFF: as the row above, n = 1..16384; 0xFF then 0xC0 + (n-1 >> 8), n-1 &
 * 0xFF and a pixel: a run of n = 1..16384.
 */
#ifndef VANDREL_DECODE_H
#define VANDREL_DECODE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VANDREL_DECODE_OK 0
#define VANDREL_DECODE_E_ARGUMENT (-1)  /* a null decoder, data, reader, row or alpha row */
#define VANDREL_DECODE_E_MAGIC (-2)     /* the bytes are not a compressed stream */
#define VANDREL_DECODE_E_VERSION (-3)   /* a later version of the format, or a flag of one */
#define VANDREL_DECODE_E_LAYOUT (-4)    /* a pixel layout or wiring this decoder does not know */
#define VANDREL_DECODE_E_CUT (-5)       /* the stream ends before the picture does */
#define VANDREL_DECODE_E_CORRUPT (-6)   /* an operation the picture cannot hold */
#define VANDREL_DECODE_E_DONE (-7)      /* every row has been decoded already */
#define VANDREL_DECODE_E_TRAILING (-8)  /* bytes follow the last pixel (answered by the last row) */
#define VANDREL_DECODE_E_VERSION_1 (-9) /* the first version, read only with VANDREL_DECODE_VERSION_1 */
#define VANDREL_DECODE_E_PLANES (-10)   /* a palette or alpha plane, read only with VANDREL_DECODE_PLANES */

/* The `layout` member: the pixel bytes each row holds. */
#define VANDREL_LAYOUT_RGB666 0      /* three bytes, each channel's top six bits moved to the bottom */
#define VANDREL_LAYOUT_RGB666_HIGH 1 /* three bytes, each channel's top six bits kept in place */
#define VANDREL_LAYOUT_RGB565 2      /* a 16-bit value (r >> 3) << 11 | (g >> 2) << 5 | b >> 3, high byte first */
#define VANDREL_LAYOUT_RGB565_LE 3   /* the same value, low byte first */
#define VANDREL_LAYOUT_RGB888 4      /* three bytes, each channel whole */
/* How many layouts there are, numbered from 0, and the bytes a pixel of each, in the order of their
 * numbers. */
#define VANDREL_LAYOUT_COUNT 5
#define VANDREL_LAYOUT_BYTES_PER_PIXEL 3, 3, 2, 2, 3

#define VANDREL_STREAM_MAGIC "VRLE"
#define VANDREL_STREAM_VERSION 3 /* the version written; 2 and 1 are read too */
#define VANDREL_STREAM_HEADER_SIZE 11
#define VANDREL_STREAM_FLAG_BLUE_FIRST 1
#define VANDREL_STREAM_FLAG_ALPHA 2
#define VANDREL_STREAM_FLAG_PALETTE 4
#define VANDREL_STREAM_FLAG_TABLE 8

/* Bytes taken from a reader at a time (at least 4). */
#ifndef VANDREL_DECODE_BUFFER_SIZE
#define VANDREL_DECODE_BUFFER_SIZE 8
#endif

struct vandrel_decoder {
    /* After a successful open: */
    uint16_t width;
    uint16_t height;
    uint8_t bytes_per_pixel; /* of the layout: 3 or 2 */
    uint8_t layout;          /* VANDREL_LAYOUT_* */
    uint8_t blue_first;      /* 1: blue takes red's place, for panels wired blue first */
    uint8_t version;         /* the stream's format version */
    uint8_t index_bits;      /* with a palette of 1 << index_bits colours: 1, 2, 4 or 8; 0 without */
    uint8_t alpha_bits;      /* with an alpha plane: 1, 4 or 8; 0 without */
    /* The decoder's own; not to be touched. */
    int8_t status_;
    uint8_t table_last_; /* the colour table's last index; version 1, which has none: the operation under way */
    uint16_t row_;
    uint16_t count_; /* rows still to leave as they are; version 1: pixels left of the operation */
    const uint8_t* next_;
    const uint8_t* end_;
    size_t (*read_)(void* context, size_t offset, uint8_t* buffer, size_t count);
    void* context_;
    size_t at_;          /* the stream offset of the byte at end_ */
    size_t limit_;       /* in memory: the stream's size; from a reader: where reading stops */
    size_t resume_;      /* during a replay, the offset to go on from; 0 otherwise */
    size_t table_;       /* the offset of the colour table's first colour; 0 without one */
    uint32_t pixel_;     /* the previous pixel; the step loops find the steps right behind it */
    uint32_t steps_[48]; /* small steps [0, 16), steps by high nibble [16, 32) and low nibble [32, 48) */
    /* The rows' decoder the open chose, called through on Thumb-1, where it may be code written for it:
     * the decoder a program never opens a stream for is left out of it by the linker. */
    int (*rows_)(struct vandrel_decoder* d, uint8_t* row, uint8_t* alpha);
    uint8_t buffer_[VANDREL_DECODE_BUFFER_SIZE];
};

/* Opens a stream held in memory (flash): `size` bytes at `data`. */
int vandrel_decode_open(struct vandrel_decoder* d, const uint8_t* data, size_t size);
/* Opens a stream read through `read`, which puts up to `count` bytes of the stream from `offset` at
 * `buffer` and answers how many, 0 past the stream's end or on failure. Reads mostly go forward; a
 * replay or a table's colour reads further back. */
int vandrel_decode_open_reader_at(struct vandrel_decoder* d,
                                  size_t (*read)(void* context, size_t offset, uint8_t* buffer, size_t count),
                                  void* context);
/* Writes the next row, top row first: exactly width * bytes_per_pixel bytes (with a palette: width
 * indices). A stream with an alpha plane needs vandrel_decode_planes(). */
int vandrel_decode_row(struct vandrel_decoder* d, uint8_t* row);
#ifdef VANDREL_DECODE_PLANES
/* With a palette: copies its (1 << index_bits) * bytes_per_pixel bytes to `palette`, once, before the
 * first row (a palette not read by then is skipped). */
int vandrel_decode_palette(struct vandrel_decoder* d, uint8_t* palette);
/* Writes the next row as vandrel_decode_row() does, and with an alpha plane its width alpha levels at
 * `alpha` (which may be null without one). */
int vandrel_decode_planes(struct vandrel_decoder* d, uint8_t* row, uint8_t* alpha);
#endif
/* A short English text for a code any function answered. */
const char* vandrel_decode_error(int code);

#ifdef __cplusplus
}
#endif

#endif /* VANDREL_DECODE_H */

#ifdef VANDREL_DECODE_IMPLEMENTATION
#ifndef VANDREL_DECODE_IMPLEMENTED
#define VANDREL_DECODE_IMPLEMENTED

#ifdef __cplusplus
extern "C" {
#endif

/* A reader's buffer holds an operation's leading bytes. */
typedef char vandrel_buffer_holds_an_operation_[VANDREL_DECODE_BUFFER_SIZE >= 4 ? 1 : -1];

/* On Thumb-1 a stream's header is read, and a stream in memory decoded, by code written for it (below);
 * the header is read in C elsewhere, and there for the streams that code leaves to C. */
#if defined(__GNUC__) && !defined(__clang__) && defined(__thumb__) && !defined(__thumb2__) && \
    !defined(VANDREL_DECODE_PLAIN_C)
#define VANDREL_THUMB1_ 1
#else
#define VANDREL_THUMB1_ 0
#endif
#if !VANDREL_THUMB1_ || defined(VANDREL_DECODE_PLANES) || defined(VANDREL_DECODE_VERSION_1)
#define VANDREL_C_HEADER_ 1
#else
#define VANDREL_C_HEADER_ 0
#endif

/* The small steps as step bytes fffgggll of each channel's step plus one, and what the three kinds of
 * step table take from their bytes' channels: small steps 1, 1, 1, steps 4, 4, 2, nibbles nothing. */
#define VANDREL_SMALL_STEPS_ \
    0x25, 0x21, 0x29, 0x26, 0x24, 0x05, 0x45, 0x49, 0x01, 0x2A, 0x20, 0x09, 0x41, 0x28, 0x22, 0x46
#define VANDREL_STEP_BIAS_ 0x25, 0x92, 0

/* Makes at least `want` bytes available at next_ (fewer only at the end of the stream) and answers how
 * many there are. A reader's buffer keeps the bytes it still holds and is filled up behind them. */
static size_t vandrel_fill_(struct vandrel_decoder* d, size_t want) {
    size_t have = (size_t)(d->end_ - d->next_), room, got, i;
    if (d->read_ && have < want) {
        for (i = 0; i < have; ++i) d->buffer_[i] = d->next_[i];
        d->next_ = d->buffer_;
        for (; have < want; have += got, d->at_ += got) {
            room = sizeof d->buffer_ - have;
            if (room > d->limit_ - d->at_) room = d->limit_ - d->at_;
            if (room == 0 || (got = d->read_(d->context_, d->at_, d->buffer_ + have, room)) == 0 || got > room) break;
        }
        d->end_ = d->buffer_ + have;
    }
    return have;
}

/* Goes on reading at stream offset `to`, stopping at `until`; answers the offset `in` was at. */
static size_t vandrel_jump_(struct vandrel_decoder* d, const uint8_t* in, size_t to, size_t until) {
    const size_t from = d->at_ - (size_t)(d->end_ - in);
    if (d->read_) {
        d->next_ = d->end_ = d->buffer_;
        d->limit_ = until;
    } else {
        d->next_ = d->end_ - d->at_ + to;
        d->end_ = d->next_ + (until - to);
    }
    d->at_ = d->read_ ? to : until;
    return from;
}

/* Ends a replay, going on after it. */
static void vandrel_resume_(struct vandrel_decoder* d) {
    vandrel_jump_(d, d->next_, d->resume_, d->read_ ? (size_t)-1 : d->limit_);
    d->resume_ = 0;
}

#if defined(VANDREL_DECODE_VERSION_1) || defined(VANDREL_DECODE_PLANES)
static int vandrel_byte_(struct vandrel_decoder* d, unsigned* out) {
    if (!vandrel_fill_(d, 1)) return VANDREL_DECODE_E_CUT;
    *out = *d->next_++;
    return VANDREL_DECODE_OK;
}
#endif

/* A pixel's number into the row in the layout's byte order, and back. */
#define VANDREL_LOW_(d) ((d)->layout == VANDREL_LAYOUT_RGB565_LE ? 0u : 1u) /* where a 16-bit pixel's low byte goes */
static void vandrel_put_(const struct vandrel_decoder* d, uint8_t* p, uint32_t v) {
    const unsigned low = VANDREL_LOW_(d);
    if (d->bytes_per_pixel == 3) *p++ = (uint8_t)(v >> 16);
    p[low ^ 1u] = (uint8_t)(v >> 8);
    p[low] = (uint8_t)v;
}

static uint32_t vandrel_get_(const struct vandrel_decoder* d, const uint8_t* p) {
    const unsigned low = VANDREL_LOW_(d);
    uint32_t v = 0;
    if (d->bytes_per_pixel == 3) v = (uint32_t)*p++ << 16;
    return v | (uint32_t)p[low ^ 1u] << 8 | p[low];
}

/* Copies `count` bytes forward, four at a time where it can; overlapping copies repeat the source. */
static void vandrel_copy_(uint8_t* out, const uint8_t* in, size_t count) {
    for (; count >= 4; count -= 4, out += 4, in += 4) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        out[3] = in[3];
    }
    while (count--) *out++ = *in++;
}

/* Copies `count` bytes of the stream to `out`. */
static int vandrel_copy_in_(struct vandrel_decoder* d, uint8_t* out, size_t count) {
    while (count != 0) {
        size_t n = vandrel_fill_(d, 1);
        if (n == 0) return VANDREL_DECODE_E_CUT;
        if (n > count) n = count;
        vandrel_copy_(out, d->next_, n);
        out += n;
        count -= n;
        d->next_ += n;
    }
    return VANDREL_DECODE_OK;
}

/* Ends an open with code `e`: a failed decoder has no sides to size a row by, and answers `e` from
 * then on. */
static int vandrel_opened_(struct vandrel_decoder* d, int e) {
    if (e != 0) d->width = d->height = 0;
    d->status_ = (int8_t)e;
    return e;
}

#if VANDREL_C_HEADER_
static const uint8_t vandrel_small_steps_[16] = {VANDREL_SMALL_STEPS_};
static const uint8_t vandrel_step_bias_[3] = {VANDREL_STEP_BIAS_};
static const uint8_t vandrel_layout_bytes_[VANDREL_LAYOUT_COUNT] = {VANDREL_LAYOUT_BYTES_PER_PIXEL};

/* A step byte fffgggll as a number added to a pixel's: each channel's change times its unit u. */
static uint32_t vandrel_change_(unsigned b, const uint32_t* u) {
    return (b >> 5) * u[0] + (b >> 2 & 7) * u[1] + (b & 3) * u[2];
}

/* Reads the header from the `have` bytes at `h`; answers 0 and, at `start`, the offset the rows start at (past a
 * colour table), or a code. */
static int vandrel_header_(struct vandrel_decoder* d, const uint8_t* h, size_t have, size_t* start) {
    /* Where each channel's lowest bit sits in a pixel's number, by layout number. */
    static const uint8_t shifts[VANDREL_LAYOUT_COUNT][3] = {
        {16, 8, 0}, {18, 10, 2}, {11, 5, 0}, {11, 5, 0}, {16, 8, 0}};
    const unsigned flags = have > 6 ? h[6] : 0;
    size_t at = VANDREL_STREAM_HEADER_SIZE;
    uint32_t u[3];
    unsigned i;
    if (have < at) return VANDREL_DECODE_E_CUT;
    for (i = 0; i < 4; ++i)
        if (h[i] != (uint8_t)VANDREL_STREAM_MAGIC[i]) return VANDREL_DECODE_E_MAGIC;
#ifndef VANDREL_DECODE_VERSION_1
    if (h[4] == 1) return VANDREL_DECODE_E_VERSION_1;
#endif
    /* Version 2 is version 3 without replays and colour tables. */
    if (h[4] < 1 || h[4] > VANDREL_STREAM_VERSION || (h[4] > 1 && flags >= (h[4] == 2 ? 8u : 16u)))
        return VANDREL_DECODE_E_VERSION;
    if (h[5] >= VANDREL_LAYOUT_COUNT || (h[4] == 1 && flags > 1)) return VANDREL_DECODE_E_LAYOUT;
    d->version = h[4];
    d->layout = h[5];
    d->blue_first = (uint8_t)(flags & VANDREL_STREAM_FLAG_BLUE_FIRST);
    d->bytes_per_pixel = vandrel_layout_bytes_[h[5]];
    d->height = (uint16_t)((unsigned)h[7] << 8 | h[8]);
    d->width = (uint16_t)((unsigned)h[9] << 8 | h[10]);
#ifndef VANDREL_DECODE_PLANES
    if (flags & (VANDREL_STREAM_FLAG_ALPHA | VANDREL_STREAM_FLAG_PALETTE)) return VANDREL_DECODE_E_PLANES;
#else
    if (flags & (VANDREL_STREAM_FLAG_ALPHA | VANDREL_STREAM_FLAG_PALETTE)) {
        const uint8_t* const bits = h + at;
        if (have < (at += 2)) return VANDREL_DECODE_E_CUT;
        /* Each plane's bits: present exactly when its flag is set, and one of the sizes written. */
        if ((bits[0] != 0) != ((flags & VANDREL_STREAM_FLAG_PALETTE) != 0) ||
            (bits[1] != 0) != ((flags & VANDREL_STREAM_FLAG_ALPHA) != 0) || (bits[0] & (bits[0] - 1)) != 0 ||
            bits[0] > 8 || (bits[1] != 0 && bits[1] != 1 && bits[1] != 4 && bits[1] != 8))
            return VANDREL_DECODE_E_CORRUPT;
        d->index_bits = bits[0];
        d->alpha_bits = bits[1];
    }
#endif
    if (flags & VANDREL_STREAM_FLAG_TABLE) {
        /* Its colours less one, then the colours, looked up where tabled pixels name them. A
         * paletted stream has none: its rows are indices. */
        if (flags & VANDREL_STREAM_FLAG_PALETTE) return VANDREL_DECODE_E_CORRUPT;
        if (have <= at) return VANDREL_DECODE_E_CUT;
        d->table_last_ = h[at];
        d->table_ = ++at;
        at += (d->table_last_ + 1u) * d->bytes_per_pixel;
    }
    *start = at;
    /* A step is a number added to a pixel's number: each channel's change times its unit, a change below
     * zero wrapping, which the sum undoes. */
    for (i = 0; i < 3; ++i) u[i] = (uint32_t)1 << shifts[h[5]][i];
    /* Small steps by their code, then steps by a step byte's high nibble fffg and by its low nibble
     * ggll, each as that step byte. */
    for (i = 0; i < 48; ++i) {
        const unsigned k = i & 15, b = i < 16 ? vandrel_small_steps_[k] : i < 32 ? k << 4 : k;
        d->steps_[i] = vandrel_change_(b, u) - vandrel_change_(vandrel_step_bias_[i >> 4], u);
    }
    return VANDREL_DECODE_OK;
}

/* Clears the state, then reads the header from the `have` bytes at `h` of a stream of `size`; a failed
 * decoder answers the failure's code from then on. */
static int vandrel_start_(struct vandrel_decoder* d, const uint8_t* h, size_t have, size_t size, size_t* start, int e) {
    d->width = d->height = d->row_ = d->count_ = 0;
    d->bytes_per_pixel = d->layout = d->blue_first = d->version = 0;
    d->index_bits = d->alpha_bits = d->table_last_ = 0;
    d->resume_ = d->table_ = 0;
    d->pixel_ = 0;
    if (e == 0) e = vandrel_header_(d, h, have, start);
    if (e == 0 && *start > size) e = VANDREL_DECODE_E_CUT;
    return vandrel_opened_(d, e);
}
#endif

/* Each row of every plane, then (after the last) the check that nothing follows, in C. Each open points
 * `rows_` at its rows' decoder, so that a program links only those of the opens it calls. */
static int vandrel_next_row_(struct vandrel_decoder* d, uint8_t* row, uint8_t* alpha);
#if VANDREL_THUMB1_
static int vandrel_thumb1_open_(struct vandrel_decoder* d, const uint8_t* data, size_t have, size_t limit);
static int vandrel_thumb1_row_(struct vandrel_decoder* d, uint8_t* row, uint8_t* alpha);
/* The codes the Thumb-1 open answers for the streams the C open takes over, where the program reads them. */
#ifdef VANDREL_DECODE_PLANES
#define VANDREL_TO_C_PLANES_(e) ((e) == VANDREL_DECODE_E_PLANES)
#else
#define VANDREL_TO_C_PLANES_(e) 0
#endif
#ifdef VANDREL_DECODE_VERSION_1
#define VANDREL_TO_C_(e) (VANDREL_TO_C_PLANES_(e) || (e) == VANDREL_DECODE_E_VERSION_1)
#else
#define VANDREL_TO_C_(e) VANDREL_TO_C_PLANES_(e)
#endif
#endif

#if VANDREL_C_HEADER_
static int vandrel_open_(struct vandrel_decoder* d, const uint8_t* data, size_t size) {
    size_t start = 0;
    int e;
    if (!d) return VANDREL_DECODE_E_ARGUMENT;
    d->read_ = 0;
    d->rows_ = vandrel_next_row_;
    d->at_ = d->limit_ = data ? size : 0;
    e = vandrel_start_(d, data, d->at_, d->at_, &start, data ? 0 : VANDREL_DECODE_E_ARGUMENT);
    /* No arithmetic on a null pointer: its decoder reads nothing. */
    d->next_ = d->end_ = data;
    if (e == 0) {
        d->next_ += start;
        d->end_ += size;
    }
    return e;
}
#endif

int vandrel_decode_open(struct vandrel_decoder* d, const uint8_t* data, size_t size) {
#if VANDREL_THUMB1_
    int e = vandrel_thumb1_open_(d, data, size, size);
    if (d) d->rows_ = vandrel_thumb1_row_;
#if VANDREL_C_HEADER_
    if (VANDREL_TO_C_(e)) e = vandrel_open_(d, data, size);
#endif
    return e;
#else
    return vandrel_open_(d, data, size);
#endif
}

int vandrel_decode_open_reader_at(struct vandrel_decoder* d,
                                  size_t (*read)(void* context, size_t offset, uint8_t* buffer, size_t count),
                                  void* context) {
    /* The most a header holds before the rows or a colour table's colours: the planes' bits, the table's size. */
    uint8_t h[VANDREL_STREAM_HEADER_SIZE + 3];
    size_t have = 0, got = 1, start = 0;
    int e;
    if (!d) return VANDREL_DECODE_E_ARGUMENT;
    while (read && have < sizeof h && got != 0) {
        got = read(context, have, h + have, sizeof h - have);
        if (got > sizeof h - have) got = 0;
        have += got;
    }
#if VANDREL_THUMB1_
    /* Its places in the stream are set below. */
    e = vandrel_thumb1_open_(d, read ? h : 0, have, (size_t)-1);
    if (e == 0) start = (size_t)(d->next_ - h);
#if VANDREL_C_HEADER_
    if (VANDREL_TO_C_(e)) e = vandrel_start_(d, h, have, (size_t)-1, &start, 0);
#endif
#else
    e = vandrel_start_(d, h, have, (size_t)-1, &start, read ? 0 : VANDREL_DECODE_E_ARGUMENT);
#endif
    /* A colour table cut short is found here, as in memory, by its last byte. */
    if (e == 0 && d->table_ != 0 && read(context, start - 1, h, 1) != 1) e = vandrel_opened_(d, VANDREL_DECODE_E_CUT);
    d->read_ = read;
    d->rows_ = vandrel_next_row_;
    d->context_ = context;
    d->next_ = d->end_ = d->buffer_;
    d->limit_ = (size_t)-1;
    d->at_ = start;
    return e;
}

#if defined(__GNUC__) || defined(__clang__)
#define VANDREL_APART_ __attribute__((noinline))
#else
#define VANDREL_APART_
#endif

/* The step loops, for two-byte pixels (written high byte first) and three-byte ones, each kept apart so
 * that its few values stay in registers: `n` pixels from the step bytes at `in`, two a byte (small
 * steps, an odd last one from its byte's high nibble) or one a byte (steps); each answers where its
 * pixels end. `state` is the decoder's previous pixel, followed by its steps. */
#define VANDREL_PUT_TWO_(p, v) ((p)[0] = (uint8_t)((v) >> 8), (p)[1] = (uint8_t)(v))
#define VANDREL_PUT_THREE_(p, v) ((p)[0] = (uint8_t)((v) >> 16), (p)[1] = (uint8_t)((v) >> 8), (p)[2] = (uint8_t)(v))
#define VANDREL_STEP_LOOPS_(name, put, bpp)                                                                  \
    static VANDREL_APART_ uint8_t* vandrel_small_##name##_(uint32_t* state, uint8_t* out, const uint8_t* in, \
                                                           unsigned n) {                                     \
        const uint32_t* const steps = state + 1;                                                             \
        uint32_t v = *state;                                                                                 \
        for (; n >= 2; n -= 2, out += 2 * (bpp)) {                                                           \
            const unsigned b = *in++;                                                                        \
            v += steps[b >> 4];                                                                              \
            put(out, v);                                                                                     \
            v += steps[b & 15];                                                                              \
            put(out + (bpp), v);                                                                             \
        }                                                                                                    \
        if (n != 0) {                                                                                        \
            v += steps[*in >> 4];                                                                            \
            put(out, v);                                                                                     \
            out += (bpp);                                                                                    \
        }                                                                                                    \
        *state = v;                                                                                          \
        return out;                                                                                          \
    }                                                                                                        \
    static VANDREL_APART_ uint8_t* vandrel_steps_##name##_(uint32_t* state, uint8_t* out, const uint8_t* in, \
                                                           unsigned n) {                                     \
        const uint32_t* const steps = state + 17;                                                            \
        uint32_t v = *state;                                                                                 \
        for (; n != 0; --n, out += (bpp)) {                                                                  \
            const unsigned b = *in++;                                                                        \
            v += steps[b >> 4] + steps[16 + (b & 15)];                                                       \
            put(out, v);                                                                                     \
        }                                                                                                    \
        *state = v;                                                                                          \
        return out;                                                                                          \
    }
VANDREL_STEP_LOOPS_(two, VANDREL_PUT_TWO_, 2)
VANDREL_STEP_LOOPS_(three, VANDREL_PUT_THREE_, 3)

typedef uint8_t* (*vandrel_step_loop_)(uint32_t* state, uint8_t* out, const uint8_t* in, unsigned n);
static const vandrel_step_loop_ vandrel_step_loops_[4] = {vandrel_steps_two_, vandrel_small_two_, vandrel_steps_three_,
                                                          vandrel_small_three_};

/* `n` pixels stepped from the previous one, pixel by pixel, their bytes taken as a reader's buffer
 * fills. */
static VANDREL_APART_ int vandrel_steps_(struct vandrel_decoder* d, uint8_t* out, unsigned n, unsigned small) {
    unsigned i, b = 0;
    uint32_t v = d->pixel_;
    for (i = 0; i < n; ++i, out += d->bytes_per_pixel) {
        if (!small || !(i & 1)) {
            if (!vandrel_fill_(d, 1)) return VANDREL_DECODE_E_CUT;
            b = *d->next_++;
        }
        if (small)
            v += d->steps_[i & 1 ? b & 15 : b >> 4];
        else
            v += d->steps_[16 + (b >> 4)] + d->steps_[32 + (b & 15)];
        vandrel_put_(d, out, v);
    }
    d->pixel_ = v;
    return VANDREL_DECODE_OK;
}

/* Turns each two-byte pixel from `p` to `end` around, for rows written low byte first. */
static VANDREL_APART_ void vandrel_turn_(uint8_t* p, const uint8_t* end) {
    for (; p != end; p += 2) {
        const uint8_t t = p[0];
        p[0] = p[1];
        p[1] = t;
    }
}

/* Each operation's count bits, by the operation byte's high nibble (the Thumb-1 code holds them too). */
#define VANDREL_COUNT_BITS_ \
    0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x1F, 0x1F, 0x0F, 0x0F, 0x1F, 0x1F, 0x0F, 0x07
static const uint8_t vandrel_count_bits_[16] = {VANDREL_COUNT_BITS_};

/* `n` pixels named by their index in the colour table: from memory in one loop, otherwise an index at
 * a time, each colour read at its offset. Either way an index past the table is found before the
 * stream's end. */
static VANDREL_APART_ int vandrel_tabled_(struct vandrel_decoder* d, uint8_t* out, unsigned n) {
    const unsigned bpp = d->bytes_per_pixel, last = d->table_last_;
    const uint8_t* in = d->next_;
    unsigned i, k, got;
    if (d->table_ == 0) return VANDREL_DECODE_E_CORRUPT;
    if (!d->read_) {
        const uint8_t* const table = d->end_ - d->at_ + d->table_;
        const uint8_t* colour;
        for (; n != 0 && in != d->end_; --n, out += bpp) {
            if ((i = *in++) > last) return VANDREL_DECODE_E_CORRUPT;
            colour = table + i * bpp;
            out[0] = colour[0];
            out[1] = colour[1];
            if (bpp == 3) out[2] = colour[2];
        }
        d->next_ = in;
        if (n != 0) return VANDREL_DECODE_E_CUT;
    }
    for (; n != 0; --n, out += bpp) {
        if (!vandrel_fill_(d, 1)) return VANDREL_DECODE_E_CUT;
        if ((i = *d->next_++) > last) return VANDREL_DECODE_E_CORRUPT;
        /* A reader may hand out fewer bytes than asked for. */
        for (k = 0; k < bpp; k += got)
            if ((got = (unsigned)d->read_(d->context_, d->table_ + i * bpp + k, out + k, bpp - k)) == 0 ||
                got > bpp - k)
                return VANDREL_DECODE_E_CUT;
    }
    d->pixel_ = vandrel_get_(d, out - bpp);
    return VANDREL_DECODE_OK;
}

/* One row of a version 2 stream. An operation's bytes before its pixels (at most four) are made
 * available at once and read straight from the stream, and so are a step operation's bytes where the
 * stream holds them all, as one in memory does. */
static int vandrel_rows_(struct vandrel_decoder* d, uint8_t* row) {
    const unsigned bpp = d->bytes_per_pixel;
    const uint8_t* in = d->next_;
    const uint8_t* stop = d->end_;
    uint8_t* out = row;
    uint8_t* const end = row + (size_t)d->width * bpp;
    unsigned op, n, more, far;
    size_t bytes, at, back;
    int e;
    if (d->count_ != 0) {
        --d->count_;
        return VANDREL_DECODE_OK;
    }
    while (out != end) {
        if ((size_t)(stop - in) < 4) {
            d->next_ = in;
            vandrel_fill_(d, 4);
            in = d->next_;
            stop = d->end_;
            if (in == stop) {
                /* A replay's bytes all read: on after it. */
                if (!d->resume_ || (d->read_ && d->at_ != d->limit_)) return VANDREL_DECODE_E_CUT;
                vandrel_resume_(d);
                in = d->next_;
                stop = d->end_;
                continue;
            }
        }
        at = d->at_ - (size_t)(stop - in);
        op = *in++;
        more = vandrel_count_bits_[op >> 4];
        n = (op & more) + 1;
        if ((op & more) == more) {
            if (in == stop) return VANDREL_DECODE_E_CUT;
            n += *in++;
        }
        if (op - 0xA0u < 0x10u) {
            /* A replay: the n bytes of operations D bytes back from this one's first, read again here. */
            if ((size_t)(stop - in) < 2) return VANDREL_DECODE_E_CUT;
            back = (size_t)in[0] << 8 | in[1];
            in += 2;
            if (d->resume_ || back < n || back > at) return VANDREL_DECODE_E_CORRUPT;
            d->resume_ = vandrel_jump_(d, in, at - back, at - back + n);
            in = d->next_;
            stop = d->end_;
            continue;
        }
        bytes = (size_t)n * bpp;
        if (bytes > (size_t)(end - out)) return VANDREL_DECODE_E_CORRUPT;
        if (op - 0x40u < 0x60u) {
            const unsigned small = op < 0x80;
            const unsigned need = (n + small) >> small;
            if ((size_t)(stop - in) >= need) {
                uint8_t* const from = out;
                out = vandrel_step_loops_[(bpp & 1) << 1 | small](&d->pixel_, out, in, n);
                in += need;
                if (!VANDREL_LOW_(d)) vandrel_turn_(from, out);
                continue;
            }
            d->next_ = in;
            if ((e = vandrel_steps_(d, out, n, small)) != 0) return e;
            in = d->next_;
            stop = d->end_;
            out += bytes;
            continue;
        }
        d->next_ = in;
        if (op < 0x40) {
            if ((e = vandrel_copy_in_(d, out, bytes)) != 0) return e;
            in = d->next_;
            stop = d->end_;
        } else if (op - 0xC0u < 0x20u) {
            /* The previous pixel once, then copied on from itself. */
            vandrel_put_(d, out, d->pixel_);
            vandrel_copy_(out + bpp, out, bytes - bpp);
            out += bytes;
            continue;
        } else if (op - 0xE0u < 0x10u) {
            if (d->row_ == 0) return VANDREL_DECODE_E_CORRUPT;
        } else if (op - 0xF0u < 8u) {
            const uint8_t* from;
            bytes += bpp;
            if ((size_t)(stop - in) < 2) return VANDREL_DECODE_E_CUT;
            if (bytes > (size_t)(end - out)) return VANDREL_DECODE_E_CORRUPT;
            more = in[0];
            far = (unsigned)(in[1] | (more & 0x7F) << 8) * bpp;
            in += 2;
            if (more & 0x80) {
                if (d->row_ == 0 || far > (size_t)(end - out) - bytes) return VANDREL_DECODE_E_CORRUPT;
                from = out + far;
            } else {
                if (far == 0 || far > (size_t)(out - row)) return VANDREL_DECODE_E_CORRUPT;
                from = out - far;
            }
            vandrel_copy_(out, from, bytes);
        } else if (op < 0xC0) {
            if ((e = vandrel_tabled_(d, out, n)) != 0) return e;
            in = d->next_;
            stop = d->end_;
            out += bytes;
            continue;
        } else if (op == 0xF8) {
            /* This row's rest and the next k rows as the rows above them. */
            if (d->row_ == 0 || d->resume_) return VANDREL_DECODE_E_CORRUPT;
            if (in == stop) return VANDREL_DECODE_E_CUT;
            d->count_ = *in;
            d->next_ = in + 1;
            d->pixel_ = vandrel_get_(d, end - bpp);
            return VANDREL_DECODE_OK;
        } else {
            return VANDREL_DECODE_E_CORRUPT;
        }
        out += bytes;
        d->pixel_ = vandrel_get_(d, out - bpp);
    }
    d->next_ = in;
    /* A replay ends with the row or before it. */
    if (d->resume_) {
        if (in != stop || vandrel_fill_(d, 1) != 0) return VANDREL_DECODE_E_CORRUPT;
        vandrel_resume_(d);
    }
    return VANDREL_DECODE_OK;
}

/* A stream in memory is read by the one row decoder where no code is written for it. */
#ifdef VANDREL_DECODE_VERSION_1
/* Version 1: reads the operation that covers the next pixel, `left` pixels before the picture's end. */
static int vandrel_op_v1_(struct vandrel_decoder* d, uint32_t left) {
    unsigned b, c = 0;
    uint32_t count;
    uint8_t pixel[3];
    int e;
    if ((e = vandrel_byte_(d, &b)) != 0) return e;
    if (b < 0x80) {
        d->table_last_ = 0;
        count = b + 1u;
    } else if (b < 0xFF) {
        d->table_last_ = 1;
        count = b - 0x7Eu;
    } else {
        if ((e = vandrel_byte_(d, &b)) != 0) return e;
        if (b >= 0x80 && (e = vandrel_byte_(d, &c)) != 0) return e;
        d->table_last_ = b >= 0xC0 ? 1 : 2;
        count = b < 0x80 ? b + 1u : ((b & 0x3Fu) << 8 | c) + 1u;
    }
    if (count > left || (d->table_last_ == 2 && d->row_ == 0)) return VANDREL_DECODE_E_CORRUPT;
    if (d->table_last_ == 1) {
        if ((e = vandrel_copy_in_(d, pixel, d->bytes_per_pixel)) != 0) return e;
        d->pixel_ = vandrel_get_(d, pixel);
    }
    d->count_ = (uint16_t)count;
    return VANDREL_DECODE_OK;
}

/* One row of a version 1 stream, whose operations run on across rows. */
static int vandrel_row_v1_(struct vandrel_decoder* d, uint8_t* row) {
    const unsigned bpp = d->bytes_per_pixel;
    uint8_t* const end = row + (size_t)d->width * bpp;
    uint32_t left = (uint32_t)(d->height - d->row_) * d->width;
    uint8_t* out;
    int e;
    for (out = row; out != end; out += bpp, --left) {
        if (d->count_ == 0 && (e = vandrel_op_v1_(d, left)) != 0) return e;
        if (d->table_last_ == 0) {
            if ((e = vandrel_copy_in_(d, out, bpp)) != 0) return e;
        } else if (d->table_last_ == 1) {
            vandrel_put_(d, out, d->pixel_);
        }
        --d->count_;
    }
    return VANDREL_DECODE_OK;
}

#endif

#ifdef VANDREL_DECODE_PLANES
/* One row of a byte plane into `out` (width values, each at most `largest`), which holds the row above. */
static int vandrel_byte_plane_(struct vandrel_decoder* d, uint8_t* out, unsigned largest) {
    unsigned x = 0, op, n, more, value, i;
    int e;
    while (x < d->width) {
        if ((e = vandrel_byte_(d, &op)) != 0) return e;
        /* The count: 7 bits below 0x80, else 6. */
        more = op < 0x80 ? 0x7F : 0x3F;
        n = (op & more) + 1;
        if ((op & more) == more) {
            if ((e = vandrel_byte_(d, &more)) != 0) return e;
            n += more;
        }
        if (n > d->width - x || (op >= 0xC0 && d->row_ == 0)) return VANDREL_DECODE_E_CORRUPT;
        if (op < 0x80) {
            if ((e = vandrel_copy_in_(d, out + x, n)) != 0) return e;
            for (i = 0; i < n; ++i)
                if (out[x + i] > largest) return VANDREL_DECODE_E_CORRUPT;
        } else if (op < 0xC0) {
            if ((e = vandrel_byte_(d, &value)) != 0) return e;
            if (value > largest) return VANDREL_DECODE_E_CORRUPT;
            for (i = 0; i < n; ++i) out[x + i] = (uint8_t)value;
        }
        /* 0xC0-0xFF: `out` holds the row above already. */
        x += n;
    }
    return VANDREL_DECODE_OK;
}

/* The palette stands right after the header, and is read or skipped before the first row. */
static int vandrel_palette_unread_(const struct vandrel_decoder* d) {
    return d->index_bits != 0 && d->at_ - (size_t)(d->end_ - d->next_) == VANDREL_STREAM_HEADER_SIZE + 2;
}

/* The palette's bytes, to `palette` or skipped when it is null. */
static int vandrel_palette_(struct vandrel_decoder* d, uint8_t* palette) {
    size_t left = ((size_t)1 << d->index_bits) * d->bytes_per_pixel;
    unsigned ignored;
    int e = VANDREL_DECODE_OK;
    if (palette) return vandrel_copy_in_(d, palette, left);
    while (left-- != 0 && e == 0) e = vandrel_byte_(d, &ignored);
    return e;
}

int vandrel_decode_palette(struct vandrel_decoder* d, uint8_t* palette) {
    int e;
    if (!d) return VANDREL_DECODE_E_ARGUMENT;
    if (d->status_ != 0) return d->status_;
    e = palette && vandrel_palette_unread_(d) ? vandrel_palette_(d, palette) : VANDREL_DECODE_E_ARGUMENT;
    if (e != 0) d->status_ = (int8_t)e;
    return e;
}

#endif

#if VANDREL_THUMB1_
/* On Thumb-1 (Cortex-M0, M0+, M1) the rows of a stream in memory are decoded by code written out by
 * hand: compilers spill such loops' values to the stack there, and it is smaller than theirs. It reads
 * the decoder at these offsets, which the compiler holds to the structure. */
#define VANDREL_AT_(member, offset) \
    typedef char vandrel_##member##at_[offsetof(struct vandrel_decoder, member) == (offset) ? 1 : -1];
VANDREL_AT_(width, 0)
VANDREL_AT_(height, 2)
VANDREL_AT_(bytes_per_pixel, 4)
VANDREL_AT_(layout, 5)
VANDREL_AT_(blue_first, 6)
VANDREL_AT_(version, 7)
VANDREL_AT_(index_bits, 8)
VANDREL_AT_(status_, 10)
VANDREL_AT_(table_last_, 11)
VANDREL_AT_(row_, 12)
VANDREL_AT_(count_, 14)
VANDREL_AT_(next_, 16)
VANDREL_AT_(end_, 20)
VANDREL_AT_(read_, 24)
VANDREL_AT_(at_, 32)
VANDREL_AT_(limit_, 36)
VANDREL_AT_(resume_, 40)
VANDREL_AT_(table_, 44)
VANDREL_AT_(pixel_, 48)
VANDREL_AT_(steps_, 52)

/* A list of numbers as assembly text. */
#define VANDREL_TEXT_(...) VANDREL_TEXT_OF_(__VA_ARGS__)
#define VANDREL_TEXT_OF_(...) #__VA_ARGS__

/* Opens a stream in memory as the C open does, field for field and code for code: its header is the
 * `have` bytes at `data`, and its rows must start by `limit`. A palette, an alpha plane and version 1
 * answer their codes (the C open takes them over where the program reads them). The reader's open
 * reads its header here too, then sets its own places in the stream. Each step is its step byte's change less its
 * kind's bias, a change being each channel's step at the channel's lowest bit (shifted by r5, r6, r7), which the
 * subroutine at 5 works out. */
__attribute__((naked, noinline)) static int vandrel_thumb1_open_(struct vandrel_decoder* d __attribute__((unused)),
                                                                 const uint8_t* data __attribute__((unused)),
                                                                 size_t have __attribute__((unused)),
                                                                 size_t limit __attribute__((unused))) {
    __asm__ volatile(
        ".syntax unified\n"
        " mov r12, r3\n movs r3, #1\n cmp r0, #0\n bne 1f\n negs r0, r3\n bx lr\n"
        "1: push {r4, r5, r6, r7, lr}\n movs r4, #0\n str r4, [r0, #0]\n str r4, [r0, #4]\n str r4, [r0, #8]\n"
        " str r4, [r0, #12]\n str r4, [r0, #24]\n str r4, [r0, #40]\n str r4, [r0, #44]\n str r4, [r0, #48]\n"
        " str r1, [r0, #16]\n str r1, [r0, #20]\n"
        /* Without data nothing is read (the flags of movs hold through the stores). */
        " cmp r1, #0\n bne 1f\n movs r2, #0\n1: str r2, [r0, #32]\n str r2, [r0, #36]\n beq 8f\n"
        " movs r3, #5\n cmp r2, #11\n blo 8f\n movs r3, #2\n adr r5, 7f\n movs r4, #3\n"
        "2: ldrb r6, [r1, r4]\n ldrb r7, [r5, r4]\n cmp r6, r7\n bne 8f\n subs r4, #1\n bpl 2b\n"
        /* The version, the flags it knows, the layout. */
        " ldrb r4, [r1, #4]\n ldrb r6, [r1, #6]\n movs r3, #9\n cmp r4, #1\n beq 8f\n movs r3, #3\n cmp r4, #3\n"
        " bhi 8f\n movs r7, #16\n cmp r4, #2\n blo 8f\n bne 2f\n movs r7, #8\n2: cmp r6, r7\n bhs 8f\n"
        " ldrb r5, [r1, #5]\n movs r3, #4\n cmp r5, #4\n bhi 8f\n strb r4, [r0, #7]\n strb r5, [r0, #5]\n"
        " movs r7, #1\n ands r7, r6\n strb r7, [r0, #6]\n movs r7, #3\n subs r3, r5, #2\n cmp r3, #1\n bhi 2f\n"
        " movs r7, #2\n2: strb r7, [r0, #4]\n"
        " ldrb r3, [r1, #7]\n ldrb r4, [r1, #8]\n lsls r3, r3, #8\n orrs r3, r4\n strh r3, [r0, #2]\n"
        " ldrb r3, [r1, #9]\n ldrb r4, [r1, #10]\n lsls r3, r3, #8\n orrs r3, r4\n strh r3, [r0, #0]\n"
        /* Planes; a colour table (flag 8, shifted into the carry); where the rows start, within the stream. */
        " movs r3, #10\n movs r4, #6\n tst r6, r4\n bne 8f\n movs r4, #11\n lsls r6, r6, #29\n bcc 2f\n"
        " movs r3, #5\n cmp r2, #11\n bls 8f\n ldrb r6, [r1, #11]\n strb r6, [r0, #11]\n movs r4, #12\n"
        " str r4, [r0, #44]\n adds r6, #1\n muls r6, r7\n adds r4, r4, r6\n"
        "2: mov r6, r12\n movs r3, #5\n cmp r4, r6\n bhi 8f\n adds r4, r1, r4\n str r4, [r0, #16]\n adds r4, r1, r2\n"
        " str r4, [r0, #20]\n"
        /* The channels' shifts: 16, 8, 0; 11, 5, 0 for two bytes; two more for rgb666-high. */
        " movs r3, #16\n movs r6, #8\n cmp r7, #3\n beq 2f\n movs r3, #11\n movs r6, #5\n2: movs r7, #0\n"
        " cmp r5, #1\n bne 2f\n adds r3, #2\n adds r6, #2\n adds r7, #2\n2: mov r5, r3\n"
        /* Small steps by their code, then steps by a step byte's high nibble fffg and by its low nibble
         * ggll, each as that step byte; counting down from the last. */
        " movs r4, #47\n3: movs r1, #15\n ands r1, r4\n cmp r4, #32\n bhs 4f\n lsls r1, r1, #4\n cmp r4, #16\n"
        " bhs 4f\n adr r2, 6f\n ldrb r1, [r2, r4]\n4: bl 5f\n mov r12, r2\n lsrs r1, r4, #4\n adr r2, 77f\n"
        " ldrb r1, [r2, r1]\n bl 5f\n mov r3, r12\n subs r3, r3, r2\n lsls r1, r4, #2\n adds r1, r0, r1\n"
        " str r3, [r1, #52]\n subs r4, #1\n bpl 3b\n movs r3, #0\n"
        /* Answers the code r3 (a failure's positive), which a failed decoder keeps. */
        "8: negs r3, r3\n beq 2f\n movs r4, #0\n str r4, [r0, #0]\n2: strb r3, [r0, #10]\n mov r0, r3\n"
        " pop {r4, r5, r6, r7, pc}\n"
        "5: lsrs r2, r1, #5\n lsls r2, r5\n lsls r3, r1, #27\n lsrs r3, r3, #29\n lsls r3, r6\n adds r2, r3\n"
        " lsls r3, r1, #30\n lsrs r3, r3, #30\n lsls r3, r7\n adds r2, r3\n bx lr\n"
        ".balign 4\n"
        "6: .byte " VANDREL_TEXT_(VANDREL_SMALL_STEPS_) "\n"
        "7: .ascii \"" VANDREL_STREAM_MAGIC "\"\n"
        "77: .byte " VANDREL_TEXT_(VANDREL_STEP_BIAS_) "\n"
        ".syntax divided\n");
}

/* A pixel r3 written at r1 + o high byte first, two bytes or three. */
#define VANDREL_ASM_TWO_(o) "lsrs r5, r3, #8\n strb r5, [r1, #" #o "]\n strb r3, [r1, #" #o "+1]\n"
#define VANDREL_ASM_THREE_(o)                                                                                       \
    "strb r3, [r1, #" #o "+2]\n lsrs r5, r3, #8\n strb r5, [r1, #" #o "+1]\n lsrs r5, r3, #16\n strb r5, [r1, #" #o \
    "]\n"
/* Pairs of small steps from the bytes r2[r4], r4 counting up to 0; the steps at r0. */
#define VANDREL_PAIRS_(label, put, bpp)                                                                                \
    label ": ldrb r7, [r2, r4]\n lsrs r5, r7, #4\n lsls r5, r5, #2\n ldr r5, [r0, r5]\n adds r3, r3, r5\n" put(        \
        0) " lsls r7, r7, #28\n lsrs r7, r7, #26\n ldr r7, [r0, r7]\n adds r3, r3, r7\n" put(bpp) " adds r1, #2*" #bpp \
                                                                                                  "\n adds r4, #1\n "  \
                                                                                                  "bne " label "b\n"
/* Steps from the bytes r2[r4], r4 counting up to 0, by high nibble at r6 and low nibble at r0; then on. */
#define VANDREL_STEPS_(label, put, bpp)                                                                  \
    label                                                                                                \
        ": ldrb r7, [r2, r4]\n lsrs r5, r7, #4\n lsls r5, r5, #2\n ldr r5, [r6, r5]\n adds r3, r3, r5\n" \
        " lsls r7, r7, #28\n lsrs r7, r7, #26\n ldr r7, [r0, r7]\n adds r3, r3, r7\n" put(               \
            0) " adds r1, #" #bpp "\n adds r4, #1\n bne " label "b\n mov pc, r12\n"

/* The next row of a stream the open above opened: the checks the C decoder makes around a row, then
 * the row. Registers: r0 free, r1 out, r2 in (at the operation), r3 the previous pixel, r4 the
 * operation, r5 past its count, r6 its count, r7 out past its pixels, r8 where the stream's bytes (a
 * replay's) stop, r9 the row's end, r10 the decoder, r11 bytes per pixel, r12 where a step operation
 * goes on (for rows written low byte first, through turning its pixels; `mov pc` ignores bit 0, so
 * adr's even address serves), lr a step or short run's first pixel; on the stack the row and the
 * stream. */
__attribute__((naked, noinline)) static int vandrel_thumb1_row_(struct vandrel_decoder* d __attribute__((unused)),
                                                                uint8_t* row __attribute__((unused)),
                                                                uint8_t* alpha __attribute__((unused))) {
    __asm__ volatile(
        ".syntax unified\n"
        " movs r3, #10\n ldrsb r2, [r0, r3]\n cmp r2, #0\n bne 8f\n cmp r1, #0\n beq 7f\n ldrh r2, [r0, #12]\n"
        " ldrh r3, [r0, #2]\n cmp r2, r3\n blo 1f\n movs r0, #7\n negs r0, r0\n bx lr\n"
        "7: subs r2, #1\n strb r2, [r0, #10]\n8: movs r0, r2\n bx lr\n"
        "1: push {r4, r5, r6, r7, lr}\n mov r4, r8\n mov r5, r9\n mov r6, r10\n mov r7, r11\n push {r4, r5, r6, r7}\n"
        " mov r10, r0\n ldr r2, [r0, #16]\n ldr r4, [r0, #20]\n mov r8, r4\n ldr r5, [r0, #32]\n subs r4, r4, r5\n"
        " push {r1, r4}\n ldrb r5, [r0, #4]\n mov r11, r5\n ldrh r6, [r0, #0]\n muls r5, r6\n adds r5, r5, r1\n"
        " mov r9, r5\n ldr r3, [r0, #48]\n adr r6, 10f\n ldrb r7, [r0, #5]\n cmp r7, #3\n bne 1f\n adr r6, 14f\n"
        "1: mov r12, r6\n"
        /* Rows left as they were: one fewer. */
        " ldrh r6, [r0, #14]\n cmp r6, #0\n beq 10f\n subs r6, #1\n strh r6, [r0, #14]\n b 95f\n"
        /* Where an operation's bytes end past the stream's, and where its pixels end past the row's. */
        "81: b 81f\n85: b 85f\n"
        /* The stream's (or a replay's) bytes all read: on after a replay, else the row must be done. */
        "80: mov r5, r10\n ldr r4, [r5, #40]\n cmp r4, #0\n beq 81b\n mov r2, r4\n ldr r4, [r5, #20]\n mov r8, r4\n"
        " movs r4, #0\n str r4, [r5, #40]\n"
        /* The next operation: its count n by the bits its kind has, and the bytes its pixels take. */
        ".balign 4\n"
        "10: cmp r2, r8\n bhs 80b\n ldrb r4, [r2]\n adds r5, r2, #1\n lsrs r6, r4, #4\n adr r7, 98f\n ldrb r7, [r7, r6]\n"
        " movs r6, r4\n ands r6, r7\n cmp r6, r7\n bne 2f\n cmp r5, r8\n bhs 81b\n ldrb r7, [r5]\n adds r5, #1\n"
        " adds r6, r6, r7\n2: adds r6, #1\n mov r7, r11\n muls r7, r6\n adds r7, r7, r1\n"
        " cmp r4, #0x80\n bhs 30f\n cmp r7, r9\n bhi 85b\n cmp r4, #0x40\n bhs 11f\n"
        /* A literal: its bytes copied. */
        " subs r6, r7, r1\n adds r4, r5, r6\n cmp r4, r8\n bhi 81b\n mov r2, r4\n negs r5, r6\n b 66f\n"
        /* Small steps, then an odd last one from its byte's high nibble. */
        /* Pairs, and past the step bytes with an odd last one's (lsls #0 keeps the carry). */
        "11: lsrs r4, r6, #1\n movs r7, r5\n adcs r7, r4\n cmp r7, r8\n bhi 81b\n mov lr, r1\n mov r0, r10\n"
        " adds r0, #52\n adds r2, r5, r4\n negs r4, r4\n beq 13f\n"
        " mov r7, r11\n cmp r7, #3\n beq 22f\n" VANDREL_PAIRS_("12", VANDREL_ASM_TWO_, 2) " b 13f\n"
        VANDREL_PAIRS_("22", VANDREL_ASM_THREE_, 3)
        "13: lsrs r6, r6, #1\n bcc 19f\n ldrb r7, [r2]\n adds r2, #1\n lsrs r7, r7, #4\n lsls r7, r7, #2\n"
        " ldr r7, [r0, r7]\n adds r3, r3, r7\n mov r7, r11\n cmp r7, #3\n beq 23f\n"
        VANDREL_ASM_TWO_(0) " adds r1, #2\n19: mov pc, r12\n"
        "23: " VANDREL_ASM_THREE_(0) " adds r1, #3\n mov pc, r12\n"
        "81: b 81f\n85: b 85f\n"
        /* Steps. */
        "30: cmp r4, #0xA0\n bhs 40f\n cmp r7, r9\n bhi 85b\n adds r7, r5, r6\n cmp r7, r8\n bhi 81b\n mov lr, r1\n"
        " mov r2, r7\n negs r4, r6\n mov r0, r10\n adds r0, #116\n mov r6, r0\n adds r0, #64\n"
        " mov r7, r11\n cmp r7, #3\n beq 26f\n"
        VANDREL_STEPS_("16", VANDREL_ASM_TWO_, 2) VANDREL_STEPS_("26", VANDREL_ASM_THREE_, 3)
        /* For rows written low byte first, a step operation's pixels turned around. */
        ".balign 4\n"
        "14: mov r5, lr\n1: ldrb r6, [r5]\n ldrb r7, [r5, #1]\n strb r7, [r5]\n strb r6, [r5, #1]\n adds r5, #2\n"
        " cmp r5, r1\n bne 1b\n b 10b\n"
        "81: b 81f\n85: b 85f\n"
        /* A replay: the n bytes of operations D bytes back from this one's first, read here (not
         * from the end of a row, whose next operation it is). */
        "40: cmp r4, #0xB0\n bhs 70f\n cmp r1, r9\n beq 85b\n adds r7, r5, #2\n cmp r7, r8\n bhi 81b\n"
        " ldrb r4, [r5]\n ldrb r5, [r5, #1]\n lsls r4, r4, #8\n orrs r4, r4, r5\n mov r5, r10\n ldr r0, [r5, #40]\n"
        " cmp r0, #0\n bne 85b\n cmp r4, r6\n blo 85b\n ldr r0, [sp, #4]\n subs r0, r2, r0\n cmp r4, r0\n bhi 85b\n"
        " str r7, [r5, #40]\n subs r2, r2, r4\n adds r0, r2, r6\n mov r8, r0\n b 10b\n"
        /* Tabled: an index a pixel, each looked up in the colour table. */
        "70: cmp r7, r9\n bhi 85b\n cmp r4, #0xC0\n bhs 50f\n mov r2, r5\n mov r4, r10\n ldr r5, [r4, #44]\n"
        " cmp r5, #0\n beq 85b\n ldr r0, [sp, #4]\n adds r5, r5, r0\n ldrb r0, [r4, #11]\n"
        "71: cmp r2, r8\n bhs 81b\n ldrb r4, [r2]\n adds r2, #1\n cmp r4, r0\n bhi 85b\n mov r6, r11\n muls r4, r6\n"
        " adds r4, r4, r5\n ldrb r6, [r4]\n strb r6, [r1]\n ldrb r6, [r4, #1]\n strb r6, [r1, #1]\n mov r6, r11\n"
        " cmp r6, #3\n bne 1f\n ldrb r6, [r4, #2]\n strb r6, [r1, #2]\n1: add r1, r11\n cmp r1, r7\n bne 71b\n b 67f\n"
        /* A run: the previous pixel n times. Up to 15 pixel by pixel (going on as steps do); longer ones
         * once, then copied on from themselves: bytes from bpp back until 4 bpp are written and a word
         * begins (within 16 pixels), then words from 4 bpp back (the same bytes), then bytes. */
        "50: cmp r4, #0xE0\n bhs 55f\n mov r2, r5\n cmp r6, #16\n bhs 5f\n mov lr, r1\n mov r7, r11\n cmp r7, #3\n"
        " beq 43f\n42: " VANDREL_ASM_TWO_(0) " adds r1, #2\n subs r6, #1\n bne 42b\n mov pc, r12\n"
        "43: " VANDREL_ASM_THREE_(0) " adds r1, #3\n subs r6, #1\n bne 43b\n mov pc, r12\n"
        "5: bl 47f\n mov r6, r11\n adds r5, r1, r6\n lsls r0, r6, #2\n negs r6, r6\n adds r4, r1, r0\n adds r4, #3\n"
        " lsrs r4, r4, #2\n lsls r4, r4, #2\n51: cmp r5, r4\n bhs 53f\n52: ldrb r1, [r5, r6]\n strb r1, [r5]\n"
        " adds r5, #1\n cmp r5, r4\n blo 52b\n53: subs r4, r7, r5\n lsrs r4, r4, #2\n beq 6f\n lsls r4, r4, #2\n"
        " adds r5, r5, r4\n subs r1, r5, r0\n negs r4, r4\n54: ldr r0, [r1, r4]\n str r0, [r5, r4]\n adds r4, #4\n"
        " bne 54b\n6: mov r4, r7\n cmp r5, r7\n bne 51b\n mov r1, r7\n b 10b\n"
        /* Above: out moves on. */
        "55: cmp r4, #0xF0\n bhs 57f\n mov r2, r5\n mov r4, r10\n ldrh r4, [r4, #12]\n cmp r4, #0\n beq 85b\n b 67f\n"
        /* A match: n + 1 pixels copied from D to the left, or to the right in the row above. */
        "57: cmp r4, #0xF8\n bhs 58f\n adds r4, r5, #2\n cmp r4, r8\n bhi 81f\n mov r6, r11\n adds r7, r7, r6\n"
        " cmp r7, r9\n bhi 85f\n mov r2, r4\n ldrb r4, [r5]\n ldrb r5, [r5, #1]\n lsls r0, r4, #25\n lsrs r0, r0, #17\n"
        " orrs r0, r0, r5\n muls r0, r6\n lsls r4, r4, #25\n bcc 1f\n mov r4, r10\n ldrh r4, [r4, #12]\n cmp r4, #0\n"
        " beq 85f\n adds r4, r7, r0\n cmp r4, r9\n bhi 85f\n b 3f\n"
        "1: cmp r0, #0\n beq 85f\n ldr r4, [sp, #0]\n subs r4, r1, r4\n cmp r0, r4\n bhi 85f\n subs r4, r7, r0\n"
        "3: subs r5, r1, r7\n"
        /* Copies -r5 bytes from r4 + r5 to r7 + r5; out moves on, and the pixel is read back. */
        "66: ldrb r6, [r4, r5]\n strb r6, [r7, r5]\n adds r5, #1\n bne 66b\n"
        "67: mov r1, r7\n mov r4, r11\n subs r5, r7, r4\n bl 45f\n b 10b\n"
        /* Same rows: the rest of this row and the next k rows as the rows above them. */
        "58: bne 85f\n mov r4, r10\n ldrh r6, [r4, #12]\n cmp r6, #0\n beq 85f\n"
        " ldr r6, [r4, #40]\n cmp r6, #0\n bne 85f\n adds r2, #1\n cmp r2, r8\n bhs 83f\n ldrb r6, [r2]\n"
        " strh r6, [r4, #14]\n adds r2, #1\n mov r7, r9\n b 67b\n"
        /* Pixels past the row's end: it is done, or the operation is corrupt. */
        "85: cmp r1, r9\n beq 90f\n84: movs r0, #6\n b 97f\n"
        /* Bytes past the stream's end: the row is done, or the stream cut (a replay's operations corrupt). */
        "81: cmp r1, r9\n beq 90f\n83: movs r0, #5\n mov r4, r10\n ldr r4, [r4, #40]\n cmp r4, #0\n bne 84b\n b 97f\n"
        /* The row done: a replay must end with it. */
        "90: mov r5, r10\n ldr r4, [r5, #40]\n cmp r4, #0\n beq 91f\n cmp r2, r8\n bne 84b\n mov r2, r4\n movs r4, #0\n"
        " str r4, [r5, #40]\n91: str r2, [r5, #16]\n str r3, [r5, #48]\n mov r0, r5\n"
        /* After the last row: rows left as they were past the picture are corrupt, bytes trailing. */
        "95: ldrh r4, [r0, #12]\n adds r4, #1\n ldrh r5, [r0, #2]\n movs r6, r0\n cmp r4, r5\n bne 96f\n"
        " movs r0, #6\n ldrh r5, [r6, #14]\n cmp r5, #0\n bne 97f\n movs r0, #8\n ldr r5, [r6, #16]\n"
        " ldr r7, [r6, #20]\n cmp r5, r7\n bne 97f\n"
        /* A row done moves on; the code (0 or a failure's) is kept. */
        "96: strh r4, [r6, #12]\n movs r0, #0\n"
        "97: negs r0, r0\n mov r5, r10\n strb r0, [r5, #10]\n add sp, #8\n pop {r4, r5, r6, r7}\n mov r8, r4\n mov r9, r5\n mov r10, r6\n mov r11, r7\n"
        " pop {r4, r5, r6, r7, pc}\n"
        /* Subroutines: 47 writes the pixel r3 at r1 in the layout's bytes; 45 reads it from r5 into r3. */
        "47: lsrs r6, r3, #8\n mov r4, r11\n cmp r4, #3\n bne 1f\n lsrs r4, r3, #16\n strb r4, [r1]\n"
        " strb r6, [r1, #1]\n strb r3, [r1, #2]\n bx lr\n"
        "1: mov r4, r10\n ldrb r4, [r4, #5]\n cmp r4, #3\n beq 2f\n strb r6, [r1]\n strb r3, [r1, #1]\n bx lr\n"
        "2: strb r3, [r1]\n strb r6, [r1, #1]\n bx lr\n"
        "45: ldrb r3, [r5]\n ldrb r6, [r5, #1]\n mov r4, r11\n cmp r4, #3\n bne 1f\n lsls r3, r3, #8\n"
        " orrs r3, r3, r6\n ldrb r6, [r5, #2]\n2: lsls r3, r3, #8\n orrs r3, r3, r6\n bx lr\n"
        "1: mov r4, r10\n ldrb r4, [r4, #5]\n cmp r4, #3\n bne 2b\n lsls r6, r6, #8\n orrs r3, r3, r6\n bx lr\n"
        /* Each operation's count bits, by its byte's high nibble. */
        ".balign 4\n"
        "98: .byte " VANDREL_TEXT_(VANDREL_COUNT_BITS_) "\n"
        ".syntax divided\n");
}
#endif

/* A row of colours, in the stream's version. */
static int vandrel_colour_row_(struct vandrel_decoder* d, uint8_t* row) {
#ifdef VANDREL_DECODE_VERSION_1
    if (d->version == 1) return vandrel_row_v1_(d, row);
#endif
    return vandrel_rows_(d, row);
}

static int vandrel_planes_row_(struct vandrel_decoder* d, uint8_t* row, uint8_t* alpha) {
    int e = VANDREL_DECODE_OK;
#ifdef VANDREL_DECODE_PLANES
    if (vandrel_palette_unread_(d)) e = vandrel_palette_(d, 0);
    if (e == 0)
        e = d->index_bits != 0 ? vandrel_byte_plane_(d, row, (1u << d->index_bits) - 1) : vandrel_colour_row_(d, row);
    if (e == 0 && d->alpha_bits != 0) e = vandrel_byte_plane_(d, alpha, (1u << d->alpha_bits) - 1);
#else
    (void)alpha;
    e = vandrel_colour_row_(d, row);
#endif
    if (e == 0 && d->row_ + 1 == d->height && (d->count_ != 0 || vandrel_fill_(d, 1) != 0))
        e = d->count_ != 0 && d->version != 1 ? VANDREL_DECODE_E_CORRUPT : VANDREL_DECODE_E_TRAILING;
    return e;
}

/* The next row of every plane the stream has. */
static int vandrel_next_row_(struct vandrel_decoder* d, uint8_t* row, uint8_t* alpha) {
    int e;
    if (!d) return VANDREL_DECODE_E_ARGUMENT;
    if (d->status_ != 0) return d->status_;
    if (!row || (d->alpha_bits != 0 && !alpha))
        e = VANDREL_DECODE_E_ARGUMENT;
    else if (d->row_ >= d->height)
        return VANDREL_DECODE_E_DONE;
    else
        e = vandrel_planes_row_(d, row, alpha);
    /* Operations cut by a replay's end are corrupt, not the stream cut short. */
    if (e == VANDREL_DECODE_E_CUT && d->resume_) e = VANDREL_DECODE_E_CORRUPT;
    d->status_ = (int8_t)e;
    d->row_ += e == 0;
    return e;
}

/* On Thumb-1 through the rows' decoder the open chose, so that only the chosen ones are linked. */
#if VANDREL_THUMB1_
#define VANDREL_ROWS_(d, row, alpha) ((d) ? (d)->rows_((d), (row), (alpha)) : VANDREL_DECODE_E_ARGUMENT)
#else
#define VANDREL_ROWS_(d, row, alpha) vandrel_next_row_((d), (row), (alpha))
#endif

int vandrel_decode_row(struct vandrel_decoder* d, uint8_t* row) { return VANDREL_ROWS_(d, row, 0); }

#ifdef VANDREL_DECODE_PLANES
int vandrel_decode_planes(struct vandrel_decoder* d, uint8_t* row, uint8_t* alpha) {
    return VANDREL_ROWS_(d, row, alpha);
}
#endif

const char* vandrel_decode_error(int code) {
#ifdef VANDREL_DECODE_NO_TEXTS
    (void)code;
    return "";
#else
    switch (code) {
    case VANDREL_DECODE_OK: return "no error";
    case VANDREL_DECODE_E_ARGUMENT: return "a null decoder, data, reader, row or alpha row, or no palette to read";
    case VANDREL_DECODE_E_MAGIC: return "not a compressed Vandrel stream";
    case VANDREL_DECODE_E_VERSION: return "a later version of the compressed stream";
    case VANDREL_DECODE_E_LAYOUT: return "a pixel layout or wiring this decoder does not know";
    case VANDREL_DECODE_E_CUT: return "the stream ends before the picture does";
    case VANDREL_DECODE_E_CORRUPT: return "the stream is corrupt";
    case VANDREL_DECODE_E_DONE: return "every row has been decoded";
    case VANDREL_DECODE_E_TRAILING: return "bytes follow the picture's last pixel";
    case VANDREL_DECODE_E_VERSION_1: return "the first version of the compressed stream, which this decoder leaves out";
    case VANDREL_DECODE_E_PLANES: return "a palette or alpha plane, which this decoder leaves out";
    default: return "an unknown code";
    }
#endif
}

#ifdef __cplusplus
}
#endif

#endif /* VANDREL_DECODE_IMPLEMENTED */
#endif /* VANDREL_DECODE_IMPLEMENTATION */
