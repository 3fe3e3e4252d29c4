"""Character error rate of OCR readings, and the confusions behind it.

Texts are compared as Unicode NFC with white space removed (the engine puts blanks
between Thai letters where the reference has none). The error of one word is the
edit distance (substitutions, insertions, deletions, each 1) from the reference
to what was read; the rate of a set of words is their summed errors over their
summed reference lengths. SARA AM written in two parts (NIKHAHIT, then SARA AA,
with at most a tone mark between), as the engine writes it, counts as SARA AM, as
it does in our character code.
"""

import collections
import re
import unicodedata

_SARA_AM_IN_TWO_PARTS = re.compile("\u0e4d([\u0e48-\u0e4b]?)\u0e32")


def normalise(text):
    text = "".join(unicodedata.normalize("NFC", text).split())
    return _SARA_AM_IN_TWO_PARTS.sub("\\1\u0e33", text)


def align(reference, read):
    """Minimal edit script from reference to read as (expected, got) pairs: equal
    characters as (c, c), a substitution as (c, d), a deletion as (c, ''), an
    insertion as ('', d). Ties prefer substitution, then deletion, so that the
    script is deterministic."""
    n, m = len(reference), len(read)
    cost = [[0] * (m + 1) for _ in range(n + 1)]
    for i in range(n + 1):
        cost[i][0] = i
    for j in range(m + 1):
        cost[0][j] = j
    for i in range(1, n + 1):
        for j in range(1, m + 1):
            same = reference[i - 1] == read[j - 1]
            cost[i][j] = min(cost[i - 1][j - 1] + (0 if same else 1), cost[i - 1][j] + 1, cost[i][j - 1] + 1)
    pairs = []
    i, j = n, m
    while i > 0 or j > 0:
        if i > 0 and j > 0 and cost[i][j] == cost[i - 1][j - 1] + (reference[i - 1] != read[j - 1]):
            pairs.append((reference[i - 1], read[j - 1]))
            i, j = i - 1, j - 1
        elif i > 0 and cost[i][j] == cost[i - 1][j] + 1:
            pairs.append((reference[i - 1], ""))
            i -= 1
        else:
            pairs.append(("", read[j - 1]))
            j -= 1
    pairs.reverse()
    return pairs


def errors(pairs):
    return sum(1 for expected, got in pairs if expected != got)


class Score:
    """Running totals over many words."""

    def __init__(self):
        self.errors = 0
        self.length = 0
        self.words = 0
        self.wrong_words = 0
        self.confusions = collections.Counter()

    def add(self, reference, read):
        reference, read = normalise(reference), normalise(read)
        pairs = align(reference, read)
        wrong = [(e, g) for e, g in pairs if e != g]
        self.errors += len(wrong)
        self.length += len(reference)
        self.words += 1
        self.wrong_words += 1 if wrong else 0
        self.confusions.update(wrong)
        return len(wrong)

    @property
    def rate(self):
        return self.errors / self.length if self.length else 0.0

    def top_confusions(self, count):
        """The most frequent (expected, got) pairs, most frequent first, ties in
        character order."""
        return sorted(self.confusions.items(), key=lambda item: (-item[1], item[0]))[:count]
