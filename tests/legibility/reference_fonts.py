"""The two reference fonts of the legibility measurement, drawn as 1-bit pictures.

ETL 16 px is an X bitmap font in the TIS-620 code; it is read here straight from its
PCF file. Its marks are whole cells that are drawn over the cell of their base.
Loma is drawn at 14 px by FreeType with Thai shaping and without anti-aliasing.
"""

import gzip
import struct
import unicodedata

from PIL import Image, ImageDraw, ImageFont, features

ETL_PATH = "/usr/share/fonts/X11/misc/etl16-thai.pcf.gz"
LOMA_PATH = "/usr/share/fonts/truetype/tlwg/Loma.ttf"
LOMA_PIXELS = 14

_PCF_METRICS, _PCF_BITMAPS, _PCF_ENCODINGS = 1 << 2, 1 << 3, 1 << 5
_PCF_COMPRESSED_METRICS = 0x100
_PCF_BYTE_MSB, _PCF_BIT_MSB = 1 << 2, 1 << 3


class BitmapGlyph:
    def __init__(self, left, ascent, advance, rows):
        self.left, self.ascent, self.advance = left, ascent, advance
        self.rows = rows  # list of rows, each a list of 0/1


def _tables(data):
    if data[:4] != b"\x01fcp":
        raise ValueError("not a PCF font")
    (count,) = struct.unpack_from("<i", data, 4)
    tables = {}
    for k in range(count):
        kind, fmt, size, offset = struct.unpack_from("<iiii", data, 8 + 16 * k)
        tables[kind] = (fmt, offset)
    return tables


def _order(fmt):
    return ">" if fmt & _PCF_BYTE_MSB else "<"


def read_pcf(path):
    """Glyphs of a PCF font by their code in the font's own encoding."""
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rb") as f:
        data = f.read()
    tables = _tables(data)

    fmt, at = tables[_PCF_METRICS]
    o = _order(fmt)
    metrics = []
    if fmt & _PCF_COMPRESSED_METRICS:
        (n,) = struct.unpack_from(o + "h", data, at + 4)
        for k in range(n):
            lsb, rsb, adv, asc, desc = (b - 0x80 for b in data[at + 6 + 5 * k: at + 11 + 5 * k])
            metrics.append((lsb, rsb, adv, asc, desc))
    else:
        (n,) = struct.unpack_from(o + "i", data, at + 4)
        for k in range(n):
            metrics.append(struct.unpack_from(o + "hhhhh", data, at + 8 + 12 * k))

    fmt, at = tables[_PCF_BITMAPS]
    o = _order(fmt)
    if not fmt & _PCF_BIT_MSB or (fmt >> 4) & 3:
        raise ValueError("only PCF bitmaps with the high bit first and byte units are read")
    pad = 1 << (fmt & 3)
    (n,) = struct.unpack_from(o + "i", data, at + 4)
    offsets = struct.unpack_from(o + "%di" % n, data, at + 8)
    bits_at = at + 8 + 4 * n + 16
    glyph_by_index = []
    for k, (lsb, rsb, adv, asc, desc) in enumerate(metrics):
        width, height = rsb - lsb, asc + desc
        stride = ((width + 7) // 8 + pad - 1) // pad * pad
        start = bits_at + offsets[k]
        rows = []
        for y in range(height):
            row_bytes = data[start + y * stride: start + (y + 1) * stride]
            rows.append([(row_bytes[x // 8] >> (7 - x % 8)) & 1 for x in range(width)])
        glyph_by_index.append(BitmapGlyph(lsb, asc, adv, rows))

    fmt, at = tables[_PCF_ENCODINGS]
    o = _order(fmt)
    min2, max2, min1, max1, _default = struct.unpack_from(o + "hhhhh", data, at + 4)
    count = (max2 - min2 + 1) * (max1 - min1 + 1)
    indices = struct.unpack_from(o + "%dH" % count, data, at + 14)
    glyphs = {}
    for k, index in enumerate(indices):
        if index != 0xFFFF:
            byte1, byte2 = divmod(k, max2 - min2 + 1)
            glyphs[((byte1 + min1) << 8) | (byte2 + min2)] = glyph_by_index[index]
    return glyphs


def tis620(ch):
    """The TIS-620 code of a character, or None."""
    cp = ord(ch)
    if cp < 0x80:
        return cp
    if 0x0E01 <= cp <= 0x0E5B:
        return cp - 0x0E00 + 0xA0
    return None


class EtlFont:
    def __init__(self, path=ETL_PATH):
        self.glyphs = read_pcf(path)

    def draw(self, text):
        """1-bit picture (mode '1', ink = 1) of text, or None when a character has no glyph."""
        placed = []  # (glyph, pen x)
        pen = 0
        base_x = 0
        for ch in text:
            code = tis620(ch)
            glyph = self.glyphs.get(code) if code is not None else None
            if glyph is None:
                return None
            if unicodedata.category(ch) == "Mn":
                placed.append((glyph, base_x))  # over its base, no advance
            else:
                placed.append((glyph, pen))
                base_x = pen
                pen += glyph.advance
        top = max(g.ascent for g, _ in placed)
        bottom = max(len(g.rows) - g.ascent for g, _ in placed)
        left = min(0, min(x + g.left for g, x in placed))
        right = max(pen, max(x + g.left + (len(g.rows[0]) if g.rows else 0) for g, x in placed))
        image = Image.new("1", (right - left, top + bottom), 0)
        pixels = image.load()
        for glyph, x in placed:
            for y, row in enumerate(glyph.rows):
                for dx, bit in enumerate(row):
                    if bit:
                        pixels[x + glyph.left + dx - left, top - glyph.ascent + y] = 1
        return image


class LomaFont:
    def __init__(self, path=LOMA_PATH, pixels=LOMA_PIXELS):
        if not features.check("raqm"):
            raise RuntimeError("the imaging module has no complex text layout (libraqm)")
        self.font = ImageFont.truetype(path, pixels, layout_engine=ImageFont.Layout.RAQM)
        self.missing = self._ink("\U0010fffd")  # what the font draws for a character it lacks

    def _ink(self, ch):
        mask = self.font.getmask(ch, mode="1")
        return mask.size, bytes(mask)

    def draw(self, text):
        """1-bit picture (mode '1', ink = 1) of text drawn without anti-aliasing, or None
        when the font lacks a character."""
        if any(ch != " " and self._ink(ch) == self.missing for ch in text):
            return None
        width = self.font.getlength(text)
        image = Image.new("L", (int(width) + 40, 60), 0)
        draw = ImageDraw.Draw(image)
        draw.fontmode = "1"
        draw.text((20, 20), text, fill=255, font=self.font)
        return image.point(lambda v: 1 if v >= 128 else 0, mode="1")
