"""The pictures the measurement reads: our drawing tool's output as parsed, and the
reference fonts' handling of marks. RENDER_WORDS names the render_words program."""

import os
import unittest

import reference_fonts
from legibility import prepare, render_ours


def ink_columns(picture):
    box = picture.getbbox()
    return box[2] - box[0] if box else 0


class OurDrawingTest(unittest.TestCase):
    def test_every_word_gets_its_own_picture_or_none(self):
        tool = os.environ.get("RENDER_WORDS")
        self.assertTrue(tool, "RENDER_WORDS must name the render_words program")
        words = ["ก", "\u201cx", "กข", "ที่"]
        pictures = render_ours(tool, words)
        self.assertEqual(len(pictures), len(words))
        self.assertIsNone(pictures[1])  # a quotation mark has no program code
        # Canvases are one cell per letter plus the margins; marks take no cell.
        self.assertEqual([p.width for p in pictures if p], [8 + 32, 16 + 32, 8 + 32])
        self.assertTrue(all(p.getbbox() for p in pictures if p))


class ReferenceFontTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.etl = reference_fonts.EtlFont()
        cls.loma = reference_fonts.LomaFont()

    def test_etl_marks_stay_over_their_base(self):
        cases = [("ที่", 1), ("ศูนย์", 3), ("น้ำ", 2), ("สัปดาห์", 5), ("กึ่ง", 2)]
        for word, cells in cases:
            with self.subTest(word=word):
                self.assertEqual(self.etl.draw(word).width, 8 * cells)

    def test_a_character_a_font_lacks_gives_no_picture(self):
        self.assertIsNone(self.etl.draw("ก\u20ac"))
        self.assertIsNone(self.loma.draw("ก\u4e00"))

    def test_loma_is_shaped_and_not_smoothed(self):
        picture = self.loma.draw("ที่")
        self.assertEqual(set(picture.convert("L").getdata()), {0, 255})
        # The tone mark sits over the letter, not beside it.
        self.assertLessEqual(ink_columns(picture), ink_columns(self.loma.draw("ท")) + 1)

    def test_preparation_scales_pads_and_blurs(self):
        picture = self.etl.draw("ก")
        box = picture.getbbox()
        prepared = prepare(picture)
        self.assertEqual(prepared.size, ((box[2] - box[0]) * 6 + 72, (box[3] - box[1]) * 6 + 72))
        self.assertGreater(len(set(prepared.getdata())), 2)  # grey edges from the blur
        self.assertEqual(prepared.getpixel((0, 0)), 255)


if __name__ == "__main__":
    unittest.main()
