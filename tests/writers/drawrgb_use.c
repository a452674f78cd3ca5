/* Test: icon.h drawn by a stand-in with the Arduino graphics libraries' signature
   drawRGBBitmap(x, y, bitmap, mask, w, h), whose mask rows are padded to whole bytes with the leftmost
   pixel in the top bit; each pixel drawn or left as the picture's alpha says (128 or more: drawn). */
#include <stdint.h>
#include <stdio.h>

#include "icon.h"

#define SCREEN_WIDTH 12
#define SCREEN_HEIGHT 5
#define UNTOUCHED 0x1234

static uint16_t screen[SCREEN_HEIGHT][SCREEN_WIDTH];

static void drawRGBBitmap(int16_t x, int16_t y, const uint16_t bitmap[], const uint8_t mask[], int16_t w, int16_t h) {
    const int16_t maskWidth = (int16_t)((w + 7) / 8);
    int16_t i, j;
    uint8_t bits = 0;
    for (j = 0; j < h; j++)
        for (i = 0; i < w; i++) {
            if (i & 7)
                bits = (uint8_t)(bits << 1);
            else
                bits = mask[j * maskWidth + i / 8];
            if (bits & 0x80) screen[y + j][x + i] = bitmap[j * w + i];
        }
}

int main(void) {
    int x, y, wrong = 0;
    for (y = 0; y < SCREEN_HEIGHT; y++)
        for (x = 0; x < SCREEN_WIDTH; x++) screen[y][x] = UNTOUCHED;
    drawRGBBitmap(1, 1, icon, icon_alpha, ICON_WIDTH, ICON_HEIGHT);
    if (ICON_ALPHA_BITS != 1 || sizeof icon_alpha != 2 * ICON_HEIGHT) wrong++;
    for (y = 0; y < SCREEN_HEIGHT; y++)
        for (x = 0; x < SCREEN_WIDTH; x++) {
            const int ix = x - 1, iy = y - 1;
            const int inside = ix >= 0 && ix < ICON_WIDTH && iy >= 0 && iy < ICON_HEIGHT;
            const unsigned red = (unsigned)(ix * 25), green = (unsigned)(iy * 100), blue = (unsigned)(255 - ix * 20);
            const uint16_t colour = (uint16_t)((red >> 3) << 11 | (green >> 2) << 5 | blue >> 3);
            const uint16_t expected = inside && (ix + iy) % 3 != 0 ? colour : UNTOUCHED;
            if (screen[y][x] != expected) {
                printf("pixel %d,%d: 0x%04X, expected 0x%04X\n", x, y, screen[y][x], expected);
                wrong++;
            }
        }
    return wrong == 0 ? 0 : 1;
}
