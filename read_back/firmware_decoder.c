/* The firmware decoder compiled into the conversion library, so that reading compressed streams back
 * goes through the very code firmware runs, with the first version's streams, palettes and alpha
 * planes too. */
#define VANDREL_DECODE_IMPLEMENTATION
#define VANDREL_DECODE_VERSION_1
#define VANDREL_DECODE_PLANES
#include "vandrel/decode.h"
