# Draws the silenced sound button (../soundoff.tga): the loudspeaker of ../soundon.tga without
# its sound waves, and a cross where they were, in the loudspeaker's dark ink edged in white,
# so that it reads on the cross-track alarm's red as on the status bar's grey.
# Run: python3 soundoff_tga.py ../soundon.tga ../soundoff.tga
import struct, sys

SIZE = 24
SPEAKER_RIGHT = 12           # the loudspeaker's last column; the waves lie right of it
INK = (40, 40, 40)           # the loudspeaker's own
EDGE = (255, 255, 255)
EDGE_ALPHA = 0.9             # as the halo of the command pictures
CROSS = ((14.5, 8.5), (20.5, 14.5)), ((14.5, 14.5), (20.5, 8.5))
INK_WIDTH = 2.2
EDGE_WIDTH = 4.6
SS = 8                       # supersampling per axis for smooth edges


def read_tga(path):
    data = open(path, 'rb').read()
    width, height = struct.unpack('<HH', data[12:16])
    if data[2] != 2 or data[16] != 32 or (width, height) != (SIZE, SIZE) or not data[17] & 0x20:
        sys.exit(path + ': not a top-down 32-bit 24x24 TGA')
    start = 18 + data[0]
    pixels = data[start:start + SIZE * SIZE * 4]
    # Straight BGRA to RGBA floats.
    return [[(pixels[i + 2] / 255, pixels[i + 1] / 255, pixels[i] / 255, pixels[i + 3] / 255)
             for i in range((y * SIZE) * 4, (y + 1) * SIZE * 4, 4)] for y in range(SIZE)]


def segment_distance(px, py, a, b):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return ((px - ax - t * dx) ** 2 + (py - ay - t * dy) ** 2) ** 0.5


def coverage(x, y, width):
    inside = 0
    for sy in range(SS):
        for sx in range(SS):
            px, py = x + (sx + 0.5) / SS, y + (sy + 0.5) / SS
            if any(segment_distance(px, py, a, b) <= width / 2 for a, b in CROSS):
                inside += 1
    return inside / (SS * SS)


def over(top, alpha, below):
    r, g, b, a = below
    out = alpha + a * (1 - alpha)
    if out == 0:
        return (0.0, 0.0, 0.0, 0.0)
    mix = lambda t, u: (t * alpha + u * a * (1 - alpha)) / out
    return (mix(top[0], r), mix(top[1], g), mix(top[2], b), out)


def main(source, target):
    picture = read_tga(source)
    for y in range(SIZE):
        for x in range(SIZE):
            pixel = picture[y][x] if x <= SPEAKER_RIGHT else (0.0, 0.0, 0.0, 0.0)
            pixel = over(tuple(c / 255 for c in EDGE), EDGE_ALPHA * coverage(x, y, EDGE_WIDTH), pixel)
            pixel = over(tuple(c / 255 for c in INK), coverage(x, y, INK_WIDTH), pixel)
            picture[y][x] = pixel
    header = struct.pack('<BBBHHBHHHHBB', 0, 0, 2, 0, 0, 0, 0, 0, SIZE, SIZE, 32, 0x28)
    body = bytearray()
    for row in picture:
        for r, g, b, a in row:
            body += bytes(round(c * 255) for c in (b, g, r, a))
    open(target, 'wb').write(header + body)


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit('usage: soundoff_tga.py soundon.tga soundoff.tga')
    main(sys.argv[1], sys.argv[2])
