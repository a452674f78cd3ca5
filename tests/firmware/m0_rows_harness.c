/* A bare Cortex-M0 program that decodes the stream it reads on standard input and writes every decoded
 * row, then the last code as one byte, to standard output, through Linux system calls (qemu-arm runs it
 * as a Linux program), once from memory and once through a reader that hands the bytes out 1 to 7 at a
 * time. Built twice, with the Thumb-1 row decoder and with VANDREL_DECODE_PLAIN_C, so that the
 * two decoders' outputs can be compared byte for byte. No C library, no start files. */
#define VANDREL_DECODE_IMPLEMENTATION
#include "vandrel/decode.h"

static uint8_t stream[1u << 18];
static uint32_t words[4096u * 3u / 4u + 1u];
static uint8_t* const row = (uint8_t*)words;

static int system_call(int number, int a, const void* b, unsigned c) {
    register int r0 __asm__("r0") = a;
    register const void* r1 __asm__("r1") = b;
    register unsigned r2 __asm__("r2") = c;
    register int r7 __asm__("r7") = number;
    __asm__ volatile("svc 0" : "+r"(r0) : "r"(r1), "r"(r2), "r"(r7) : "memory");
    return r0;
}

static void write_all(const uint8_t* bytes, unsigned count) {
    while (count > 0) {
        int n = system_call(4, 1, bytes, count);
        if (n <= 0) system_call(1, 2, 0, 0);
        bytes += n;
        count -= (unsigned)n;
    }
}

static unsigned size, piece;

static size_t read_uneven(void* context, size_t offset, uint8_t* buffer, size_t count) {
    size_t n = piece + 1u, i;
    (void)context;
    piece = piece == 6u ? 0u : piece + 1u; /* no division: M0 has none */
    if (offset >= size) return 0;
    if (n > count) n = count;
    if (n > size - offset) n = size - offset;
    for (i = 0; i < n; ++i) buffer[i] = stream[offset + i];
    return n;
}

static void decode(struct vandrel_decoder* d, int e) {
    /* The row starts 0 to 3 bytes past a word, by the stream's size, for copies that move words. */
    uint8_t* const at = row + (size & 3u);
    /* What the open found, as the caller sees it. */
    const uint8_t header[] = {(uint8_t)-e,
                              (uint8_t)d->width,
                              (uint8_t)(d->width >> 8),
                              (uint8_t)d->height,
                              (uint8_t)(d->height >> 8),
                              d->bytes_per_pixel,
                              d->layout,
                              d->blue_first,
                              d->version,
                              d->index_bits,
                              d->alpha_bits};
    uint8_t code;
    write_all(header, sizeof header);
    /* Wider pictures than the row buffer are left to the host's tests. */
    if (e == 0 && (unsigned)d->width * d->bytes_per_pixel > sizeof words - 3u) system_call(1, 3, 0, 0);
    while (e == 0) {
        e = vandrel_decode_row(d, at);
        if (e == 0) write_all(at, (unsigned)d->width * d->bytes_per_pixel);
    }
    code = (uint8_t)-e;
    write_all(&code, 1);
}

void _start(void) {
    struct vandrel_decoder d;
    int n;
    while (size < sizeof stream && (n = system_call(3, 0, stream + size, sizeof stream - size)) > 0)
        size += (unsigned)n;
    /* Null arguments, and a failure kept. */
    uint8_t codes[] = {(uint8_t)-vandrel_decode_open(0, stream, size), (uint8_t)-vandrel_decode_row(0, row), 0, 0};
    decode(&d, vandrel_decode_open(&d, 0, size));
    vandrel_decode_open(&d, stream, size);
    codes[2] = (uint8_t)-vandrel_decode_row(&d, 0);
    codes[3] = (uint8_t)-vandrel_decode_row(&d, row);
    write_all(codes, sizeof codes);
    decode(&d, vandrel_decode_open(&d, stream, size));
    decode(&d, vandrel_decode_open_reader_at(&d, read_uneven, 0));
    system_call(1, 0, 0, 0);
}
