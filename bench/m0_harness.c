/* A bare Cortex-M0 program for counting the firmware decoder's instructions under qemu-arm: decodes
 * the stream linked in (stream_start..stream_end) row by row into one row buffer, then exits through
 * the Linux system call, with 0 when every row decoded. No C library, no start files. */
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

void _start(void) {
    struct vandrel_decoder d;
    int e = vandrel_decode_open(&d, stream_start, (size_t)(stream_end - stream_start));
    unsigned y;
    for (y = 0; e == 0 && y < d.height; ++y) e = vandrel_decode_row(&d, row);
    exit_program(e == 0 ? 0 : 1);
}
