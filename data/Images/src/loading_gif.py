# Draws the news centre's waiting picture (../loading.gif): a ring of twelve dots, the lit one
# turning clockwise over twelve frames, as an animated GIF with a transparent background.
# Run: python3 loading_gif.py ../loading.gif
import math, struct, sys

SIZE = 48
DOTS = 12
RADIUS = 17.0      # ring radius in pixels
DOT = 3.6          # dot radius
SS = 4             # supersampling per axis for smooth edges

# Palette: 0 transparent, 1..16 greys from light to the dark lit dot (on white).
LEVELS = 16
def grey(level):   # level 1 (faint) .. 16 (lit)
    lit = (0x1F, 0x5F, 0x9F)           # the program's blue-grey ink
    faint = (0xE4, 0xE8, 0xEE)
    t = (level - 1) / (LEVELS - 1)
    return tuple(round(f + (l - f) * t) for f, l in zip(faint, lit))
palette = [(255, 255, 255)] + [grey(i) for i in range(1, LEVELS + 1)]
while len(palette) < 32: palette.append((0, 0, 0))

def frame(step):
    px = []
    cx = cy = (SIZE - 1) / 2.0
    for y in range(SIZE):
        for x in range(SIZE):
            best = 0
            cover_best = 0.0
            for d in range(DOTS):
                a = 2 * math.pi * d / DOTS - math.pi / 2
                dx, dy = cx + RADIUS * math.cos(a), cy + RADIUS * math.sin(a)
                inside = 0
                for sy in range(SS):
                    for sx in range(SS):
                        X = x + (sx + 0.5) / SS - 0.5
                        Y = y + (sy + 0.5) / SS - 0.5
                        if (X - dx) ** 2 + (Y - dy) ** 2 <= DOT * DOT: inside += 1
                cover = inside / (SS * SS)
                if cover > cover_best:
                    cover_best = cover
                    age = (step - d) % DOTS                  # 0: lit now
                    best = max(1, LEVELS - age * (LEVELS - 1) // (DOTS - 1))
            # Edges fade toward the faint end instead of blending with an unknown background.
            if cover_best < 0.35: best = 0
            px.append(best)
    return px

def lzw(data, min_size):
    clear, end = 1 << min_size, (1 << min_size) + 1
    out, bits, nbits = bytearray(), 0, 0
    size = min_size + 1
    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF); bits >>= 8; nbits -= 8
    table = {(i,): i for i in range(clear)}
    nxt = end + 1
    emit(clear)
    w = ()
    for c in data:
        wc = w + (c,)
        if wc in table:
            w = wc; continue
        emit(table[w])
        if nxt < 4096:
            table[wc] = nxt; nxt += 1
            if nxt - 1 == (1 << size) and size < 12: size += 1
        else:
            emit(clear); table = {(i,): i for i in range(clear)}; nxt = end + 1; size = min_size + 1
        w = (c,)
    if w: emit(table[w])
    emit(end)
    if nbits: out.append(bits & 0xFF)
    return bytes(out)

def blocks(b):
    out = bytearray()
    for i in range(0, len(b), 255):
        chunk = b[i:i + 255]; out.append(len(chunk)); out += chunk
    out.append(0)
    return bytes(out)

g = bytearray(b"GIF89a")
g += struct.pack("<HHBBB", SIZE, SIZE, 0xF0 | 4, 0, 0)   # global table of 32 colours
for r, gg, b in palette: g += bytes((r, gg, b))
g += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"      # loop for ever
for step in range(DOTS):
    g += b"\x21\xF9\x04" + bytes((0x09,)) + struct.pack("<H", 8) + b"\x00\x00"  # 80 ms, transparent 0, restore bg
    g += b"\x2C" + struct.pack("<HHHHB", 0, 0, SIZE, SIZE, 0)
    g += bytes((5,)) + blocks(lzw(frame(step), 5))
g += b"\x3B"
open(sys.argv[1], "wb").write(g)
