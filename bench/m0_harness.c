/* A bare Cortex-M0 program for counting the firmware decoder's instructions under qemu-arm: decodes
 * the stream linked in (stream_start..stream_end) row by row into one row buffer, from memory or with
 * VANDREL_BENCH_READER through a reader, then exits through the Linux system call, with 0 when every
 * row decoded. No C library, no start files. */
#define VANDREL_DECODE_IMPLEMENTATION
#include "vandrel/decode.h"

extern const uint8_t stream_start[], stream_end[];
static uint8_t row[65535u * 3u];

static void exit_program(int code) {
    register int r0 __asm__("r0") = code;
    register int r7 __asm__("r7") = 1;
    __asm__ volatile("svc 0" : : "r"(r0), "r"(r7));
    for (;;) {
    }
}

#ifdef VANDREL_BENCH_READER
/* A reader as firmware gives for a stream in memory it cannot address, such as AVR's flash. */
static size_t read_stream(void* context, size_t offset, uint8_t* buffer, size_t count) {
    const size_t size = (size_t)(stream_end - stream_start);
    size_t i;
    (void)context;
    if (offset >= size) return 0;
    if (count > size - offset) count = size - offset;
    for (i = 0; i < count; ++i) buffer[i] = stream_start[offset + i];
    return count;
}
#endif

void _start(void) {
    struct vandrel_decoder d;
#ifdef VANDREL_BENCH_READER
    int e = vandrel_decode_open_reader_at(&d, read_stream, 0);
#else
    int e = vandrel_decode_open(&d, stream_start, (size_t)(stream_end - stream_start));
#endif
    unsigned y;
    for (y = 0; e == 0 && y < d.height; ++y) e = vandrel_decode_row(&d, row);
    exit_program(e == 0 ? 0 : 1);
}
