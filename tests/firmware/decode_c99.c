/* The decoder compiled as the C99 it promises to be (warnings are errors here), decoding one stream;
 * without VANDREL_DECODE_VERSION_1 a first version's stream answers its own code. Built once more with
 * VANDREL_DECODE_PLANES, decoding a palette's indices and an alpha plane too; without it such a stream
 * answers its own code. */
#define VANDREL_DECODE_IMPLEMENTATION
#include "vandrel/decode.h"

int main(void) {
    static const uint8_t stream[] = {'V', 'R', 'L', 'E', 2, 2, 0, 0, 1, 0, 3, 0x00, 0x12, 0x34, 0xC1};
    static const uint8_t first[] = {'V', 'R', 'L', 'E', 1, 2, 0, 0, 1, 0, 3, 0x81, 0x12, 0x34};
    struct vandrel_decoder d;
    if (vandrel_decode_open(&d, first, sizeof first) != VANDREL_DECODE_E_VERSION_1) return 1;
    uint8_t row[6];
    if (vandrel_decode_open(&d, stream, sizeof stream) != 0 || d.width != 3 || d.bytes_per_pixel != 2) return 1;
    if (vandrel_decode_row(&d, row) != 0) return 1;
    {
        /* 2 x 1, rgb565: 2 colours (1-bit indices) and a 1-bit alpha plane; indices 1 0, alpha 0 1. */
        static const uint8_t planes[] = {'V', 'R', 'L', 'E',  2, 2,    6, 0, 1,    0, 2, 1,
                                         1,   0,   0,   0xF8, 0, 0x01, 1, 0, 0x01, 0, 1};
        struct vandrel_decoder p;
#ifdef VANDREL_DECODE_PLANES
        uint8_t palette[4], indices[2], alpha[2];
        if (vandrel_decode_open(&p, planes, sizeof planes) != 0 || p.index_bits != 1 || p.alpha_bits != 1) return 1;
        if (vandrel_decode_palette(&p, palette) != 0 || palette[2] != 0xF8) return 1;
        if (vandrel_decode_planes(&p, indices, alpha) != 0 || indices[0] != 1 || alpha[1] != 1) return 1;
#else
        if (vandrel_decode_open(&p, planes, sizeof planes) != VANDREL_DECODE_E_PLANES) return 1;
#endif
    }
    return row[0] == 0x12 && row[5] == 0x34 && vandrel_decode_row(&d, row) == VANDREL_DECODE_E_DONE ? 0 : 1;
}
