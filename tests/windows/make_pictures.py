"""Writes the TGA, PBM/PGM/PPM and JPEG-source pictures the comparison with the Linux program converts.

Usage: make_pictures.py FOLDER, or make_pictures.py --orientation TAG JPEG OUT to copy a JPEG with an
EXIF orientation tag. Each picture has sharp edges, a gradient and (where the kind has it)
transparency, so that every conversion step meets values of every size.
"""
import struct
import sys
import zlib
from pathlib import Path

W, H = 23, 17


def pixel(x, y):
    """Red, green, blue and alpha of the test pattern at (x, y)."""
    r = (x * 255) // (W - 1)
    g = (y * 255) // (H - 1)
    b = 255 if (x // 4 + y // 4) % 2 else 0
    a = 255 if x < W - 5 else (x * 37 + y * 11) % 256
    return r, g, b, a


def tga(image_type, depth, descriptor, top_down, colour_map=False):
    """A TGA of the pattern: true-colour or grey, plain or run-length, 16, 24 or 32 bits."""
    rows = range(H) if top_down else range(H - 1, -1, -1)
    values = []
    for y in rows:
        for x in range(W):
            r, g, b, a = pixel(x, y)
            if image_type & 3 == 3:
                values.append(bytes([(r + g + b) // 3]))
            elif colour_map:
                values.append(bytes([(x + y) % 4]))
            elif depth == 16:
                values.append(struct.pack('<H', (a >= 128) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3))
            elif depth == 24:
                values.append(bytes([b, g, r]))
            else:
                values.append(bytes([b, g, r, a]))
    if image_type & 8:
        data = b''
        for i in range(0, len(values), 3):  # runs of one repeated value and raw packets, in turn
            group = values[i:i + 3]
            if (i // 3) % 2:
                data += bytes([0x80 | 2]) + group[0]
            else:
                data += bytes([len(group) - 1]) + b''.join(group)
    else:
        data = b''.join(values)
    palette = b''.join(bytes([i * 60, 255 - i * 60, i * 30]) for i in range(4)) if colour_map else b''
    header = struct.pack('<BBBHHBHHHHBB', 0, 1 if colour_map else 0, image_type, 0, 4 if colour_map else 0,
                         24 if colour_map else 0, 0, 0, W, H, depth,
                         descriptor | (0x20 if top_down else 0))
    return header + palette + data


def netpbm(kind, max_value):
    """A PBM, PGM or PPM of the pattern, plain (P1-P3) or binary (P4-P6)."""
    plain = kind in '123'
    channels = 3 if kind in '36' else 1
    head = f'P{kind}\n# pattern\n{W} {H}\n' + ('' if kind in '14' else f'{max_value}\n')
    samples = []
    for y in range(H):
        row = []
        for x in range(W):
            r, g, b, _ = pixel(x, y)
            if kind in '14':
                row.append(1 if (r + g + b) // 3 < 128 else 0)
            else:
                levels = (r, g, b) if channels == 3 else ((r + g + b) // 3,)
                row.extend(v * max_value // 255 for v in levels)
        samples.append(row)
    if plain:
        return (head + '\n'.join(' '.join(map(str, row)) for row in samples) + '\n').encode()
    if kind == '4':
        body = b''
        for row in samples:
            row = row + [0] * (-len(row) % 8)
            body += bytes(int(''.join(map(str, row[i:i + 8])), 2) for i in range(0, len(row), 8))
        return head.encode() + body
    width = 2 if max_value > 255 else 1
    return head.encode() + b''.join(v.to_bytes(width, 'big') for row in samples for v in row)


def exif(tag):
    """An EXIF block whose only entry is the orientation tag (274)."""
    tiff = b'II*\x00' + struct.pack('<IH', 8, 1) + struct.pack('<HHIHH', 274, 3, 1, tag, 0) + struct.pack('<I', 0)
    return b'Exif\x00\x00' + tiff


def png_turned(tag):
    """An 8-bit RGBA PNG of the pattern whose eXIf chunk carries the orientation tag."""
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    rows = b''.join(b'\x00' + b''.join(bytes(pixel(x, y)) for x in range(W)) for y in range(H))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', W, H, 8, 6, 0, 0, 0)) +
            chunk(b'eXIf', exif(tag)[6:]) + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))


def big(kind, side=600):
    """A picture of side x side pixels in two colours, past 1 MiB once decoded: TGA (run-length), PNG or PPM."""
    def colour(x, y):
        return (200, 40, 90) if (x // 50 + y // 50) % 2 else (10, 220, 160)
    if kind == 'tga':
        data = b''
        for y in range(side):
            for x in range(0, side, 50):
                r, g, b = colour(x, y)
                data += bytes([0x80 | 49, b, g, r])
        return struct.pack('<BBBHHBHHHHBB', 0, 0, 10, 0, 0, 0, 0, 0, side, side, 24, 0x20) + data
    rows = [b''.join(bytes(colour(x, y)) for x in range(side)) for y in range(side)]
    if kind == 'ppm':
        return f'P6 {side} {side} 255\n'.encode() + b''.join(rows)
    def chunk(name, data):
        return struct.pack('>I', len(data)) + name + data + struct.pack('>I', zlib.crc32(name + data))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', side, side, 8, 2, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(b''.join(b'\x00' + row for row in rows))) + chunk(b'IEND', b''))


def with_orientation(jpeg, tag):
    """The JPEG with an EXIF segment whose only entry is the orientation tag (274), put after SOI."""
    block = exif(tag)
    return jpeg[:2] + b'\xff\xe1' + struct.pack('>H', len(block) + 2) + block + jpeg[2:]


def main():
    if sys.argv[1] == '--orientation':  # --orientation TAG JPEG OUT
        Path(sys.argv[4]).write_bytes(with_orientation(Path(sys.argv[3]).read_bytes(), int(sys.argv[2])))
        return
    folder = Path(sys.argv[1])
    pictures = {
        'true24.tga': tga(2, 24, 0, False),
        'true32-alpha.tga': tga(2, 32, 8, True),
        'true16-rle.tga': tga(10, 16, 1, False),
        'grey-rle.tga': tga(11, 8, 0, True),
        'mapped.tga': tga(1, 8, 0, False, colour_map=True),
        'plain-bits.pbm': netpbm('1', 1),
        'plain-grey.pgm': netpbm('2', 255),
        'plain-colour.ppm': netpbm('3', 1000),
        'binary-bits.pbm': netpbm('4', 1),
        'binary-grey.pgm': netpbm('5', 255),
        'binary-colour16.ppm': netpbm('6', 65535),
        'binary-colour.ppm': netpbm('6', 255),
        'turned7.png': png_turned(7),
        'big-rle.tga': big('tga'),
        'big.png': big('png'),
        'big.ppm': big('ppm'),
    }
    for name, data in pictures.items():
        (folder / name).write_bytes(data)


main()
