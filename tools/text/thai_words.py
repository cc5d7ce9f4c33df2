"""Marks Thai word boundaries with zero-width spaces (U+200B).

Thai writes no spaces between words, so a label can only wrap a Thai line well where it knows the
words. The system's Thai word dictionary (libthai, Debian's libthai0 and libthai-data) finds them;
the mark is invisible and has no width, so the text reads exactly as before.
"""

import ctypes
import ctypes.util

ZWSP = "\u200b"


def is_thai(c):
    return "\u0e00" <= c <= "\u0e7f"


class _Breaker:
    def __init__(self):
        name = ctypes.util.find_library("thai") or "libthai.so.0"
        try:
            lib = ctypes.CDLL(name)
        except OSError as e:
            raise SystemExit(f"thai_words: cannot load libthai ({e}); run scripts/setup") from e
        lib.th_brk_new.restype = ctypes.c_void_p
        lib.th_brk_new.argtypes = [ctypes.c_char_p]
        lib.th_brk_delete.argtypes = [ctypes.c_void_p]
        lib.th_brk_wc_find_breaks.restype = ctypes.c_int
        lib.th_brk_wc_find_breaks.argtypes = [ctypes.c_void_p, ctypes.c_wchar_p, ctypes.POINTER(ctypes.c_int),
                                              ctypes.c_size_t]
        self._lib = lib
        self._brk = lib.th_brk_new(None)  # the default dictionary of libthai-data
        if not self._brk:
            raise SystemExit("thai_words: libthai has no word dictionary; run scripts/setup")

    def breaks(self, run):
        """Offsets inside `run` (a run of Thai letters) where a new word starts."""
        size = len(run) + 1
        pos = (ctypes.c_int * size)()
        n = self._lib.th_brk_wc_find_breaks(self._brk, run, pos, size)
        return [pos[i] for i in range(max(n, 0)) if 0 < pos[i] < len(run)]


_breaker = None


def mark_words(text):
    """`text` with U+200B between two Thai words wherever both sides of the boundary are Thai
    letters; every other character, and any mark already there, is kept as it is."""
    global _breaker
    out = []
    i = 0
    while i < len(text):
        if not is_thai(text[i]):
            out.append(text[i])
            i += 1
            continue
        j = i
        while j < len(text) and is_thai(text[j]):
            j += 1
        run = text[i:j]
        if len(run) > 1:
            if _breaker is None:
                _breaker = _Breaker()
            last = 0
            for cut in _breaker.breaks(run):
                out.append(run[last:cut])
                out.append(ZWSP)
                last = cut
            out.append(run[last:])
        else:
            out.append(run)
        i = j
    return "".join(out)
