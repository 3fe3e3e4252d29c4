import unittest

from cer import Score, align, errors, normalise


class AlignTest(unittest.TestCase):
    def test_edit_distance_and_script(self):
        cases = [
            # reference, read, errors, the pairs that differ
            ("ภาษี", "ภาษี", 0, []),
            ("ภาษี", "ถาษี", 1, [("ภ", "ถ")]),
            ("บุคคล", "บุคคด", 1, [("ล", "ด")]),
            ("ป่า", "ปา", 1, [("่", "")]),
            ("ปา", "ป่า", 1, [("", "่")]),
            ("สมรส", "", 4, [("ส", ""), ("ม", ""), ("ร", ""), ("ส", "")]),
            ("", "กข", 2, [("", "ก"), ("", "ข")]),
            ("kitten", "sitting", 3, [("k", "s"), ("e", "i"), ("", "g")]),
        ]
        for reference, read, count, wrong in cases:
            with self.subTest(reference=reference, read=read):
                pairs = align(reference, read)
                self.assertEqual(errors(pairs), count)
                self.assertEqual([p for p in pairs if p[0] != p[1]], wrong)
                self.assertEqual("".join(e for e, _ in pairs), reference)
                self.assertEqual("".join(g for _, g in pairs), read)


class ScoreTest(unittest.TestCase):
    def test_normalise_drops_blanks_and_composes(self):
        self.assertEqual(normalise("ภา ษี\n"), "ภาษี")
        # A tone before a below vowel is put after it, as NFC orders them.
        self.assertEqual(normalise("ป\u0e48\u0e39"), "ป\u0e39\u0e48")

    def test_sara_am_in_two_parts_is_sara_am(self):
        for read in ["น\u0e49\u0e4d\u0e32", "น\u0e4d\u0e49\u0e32", "น\u0e49\u0e33"]:
            with self.subTest(read=read):
                self.assertEqual(normalise(read), "น\u0e49\u0e33")
        self.assertEqual(normalise("\u0e4dก\u0e32"), "\u0e4dก\u0e32")  # not next to each other

    def test_rate_is_summed_over_words(self):
        score = Score()
        score.add("ภาษี", "ถาษี")  # 1 of 4
        score.add("สมรส", "สมรส")  # 0 of 4
        score.add("คน", "คนคน")    # 2 of 2
        self.assertEqual((score.errors, score.length), (3, 10))
        self.assertAlmostEqual(score.rate, 0.3)
        self.assertEqual((score.words, score.wrong_words), (3, 2))

    def test_reading_in_another_mark_order_is_no_error(self):
        score = Score()
        score.add("ป\u0e39\u0e48", "ป\u0e48\u0e39")
        self.assertEqual(score.errors, 0)

    def test_top_confusions(self):
        score = Score()
        for read in ["ถาษี", "ถาษี", "กาษี"]:
            score.add("ภาษี", read)
        score.add("ลม", "ดบ")
        self.assertEqual(score.top_confusions(3), [(("ภ", "ถ"), 2), (("ภ", "ก"), 1), (("ม", "บ"), 1)])

    def test_empty_score(self):
        self.assertEqual(Score().rate, 0.0)


if __name__ == "__main__":
    unittest.main()
