#!/usr/bin/python3
"""Writes the text and data assets from committed sources:

  assets/local/<lang>-new.xml   language files, from strings.py (Thai with its word boundaries
                                marked by zero-width spaces, thai_words.py)
  assets/local/charset.txt      every character the language files and fixed texts use (for the
                                bitmap-font baker: UTF-8, one run of characters per line, newlines
                                are separators only)
  assets/txt.xml                world-rank table: score that beats i percent of players, i = 0..100
  assets/sxdata.db              configuration database (weekly exchange codes and static tables)

Output is deterministic, so regenerating without a source change leaves git clean.
Usage: tools/text/make_text.py [repository root]
"""

import math
import os
import random
import re
import sqlite3
import sys
from statistics import NormalDist
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import strings  # noqa: E402
import thai_words  # noqa: E402

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ASSETS = os.path.join(ROOT, "assets")

HEADER = '<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE plist>\n<plist version="1.0">\n<dict>\n'
FOOTER = "</dict>\n</plist>\n"

# Same grammar as the game's checked formatter: %% is literal, anything else must be a full conversion.
CONVERSION = re.compile(r"%(%|[-+ #0']*\d*(?:\.\d*)?(?:hh|h|ll|l|L|q|j|z|t)?([diouxXcfFeEgGaAsnp]))")
KIND = {**dict.fromkeys("diouxXc", "i"), **dict.fromkeys("fFeEgGaA", "f"), "s": "s"}


def signature(text):
    """Argument kinds of a format text, or None when it holds something the formatter refuses."""
    out = ""
    pos = 0
    while True:
        pos = text.find("%", pos)
        if pos < 0:
            return out
        m = CONVERSION.match(text, pos)
        if not m or m.group(2) in ("n", "p"):
            return None
        if m.group(1) != "%":
            out += KIND[m.group(2)]
        pos = m.end()


def lenient_conversions(text):
    """Conversions a plain text would trigger if someone formatted it; must be none."""
    return [m.group(0) for m in CONVERSION.finditer(text) if m.group(1) != "%"]


def check_texts():
    problems = []
    for key, by_lang in strings.TEXTS.items():
        want = strings.FORMATS.get(key)
        for lang in strings.LANGS:
            text = by_lang[lang]
            if not text.strip():
                problems.append(f"{lang} {key}: empty")
            if "\n" in text:
                problems.append(f"{lang} {key}: line break (labels wrap themselves)")
            if want is not None:
                got = signature(text)
                if got != want:
                    problems.append(f"{lang} {key}: conversions {got!r}, callers pass {want!r}")
            elif lenient_conversions(text):
                problems.append(f"{lang} {key}: plain text with conversions {lenient_conversions(text)}")
    for key in strings.FORMATS:
        if key not in strings.TEXTS:
            problems.append(f"format key {key} has no text")
    if problems:
        sys.exit("strings.py:\n  " + "\n  ".join(problems))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(data)


def shipped(lang, text):
    """The text as the language file holds it: Thai gets its word boundaries marked for wrapping."""
    return thai_words.mark_words(text) if lang == "th" else text


def write_language_files():
    for lang in strings.LANGS:
        body = "".join(
            f"\t<key>{escape(key)}</key>\n\t<string>{escape(shipped(lang, strings.TEXTS[key][lang]))}</string>\n"
            for key in sorted(strings.TEXTS)
        )
        write(os.path.join(ASSETS, "local", f"{lang}-new.xml"), HEADER + body + FOOTER)


def write_charset():
    chars = set(chr(c) for c in range(0x20, 0x7F))  # formatted numbers and signs can be any ASCII
    for by_lang in strings.TEXTS.values():
        for lang, text in by_lang.items():
            chars.update(shipped(lang, text))
    for text in strings.FIXED_TEXTS:
        chars.update(text)
    chars.discard("\n")
    ordered = sorted(chars)
    lines = ["".join(ordered[i:i + 64]) for i in range(0, len(ordered), 64)]
    write(os.path.join(ASSETS, "local", "charset.txt"), "\n".join(lines) + "\n")
    return len(ordered)


# World rank. Scores of finished games are roughly log-normal: most players stop in stages 2 to 5
# (targets 2500 to 7500), good ones reach stage 10 to 20 (20000 to 50000), very few pass stage 30.
RANK_MEDIAN = 6000.0
RANK_SIGMA = 1.0
RANK_TOP = 200000


def rank_table():
    normal = NormalDist()
    table = [0]
    for i in range(1, 100):
        score = RANK_MEDIAN * math.exp(RANK_SIGMA * normal.inv_cdf(i / 100))
        step = 10 if score < 10000 else 100
        value = int(round(score / step) * step)
        table.append(max(value, table[-1] + step))
    table.append(RANK_TOP)
    assert all(a < b for a, b in zip(table, table[1:]))
    return table


def write_rank_table():
    body = "".join(f"\t<key>{i}</key>\n\t<integer>{v}</integer>\n" for i, v in enumerate(rank_table()))
    write(os.path.join(ASSETS, "txt.xml"), HEADER + body + FOOTER)


# Weekly exchange codes. The row for week w (counted from WEEK_ZERO, one every 604800 s) has id w + 1.
WEEK_ZERO = 1427504347
WEEK_SECONDS = 604800
CODES_UNTIL = 2240611200  # 2041-01-01 00:00:00 UTC: well past ten years from the release
CODE_ALPHABET = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789"  # no 0/O or 1/I to misread
CODE_LENGTH = 8
CODE_SEED = "tilefall exchange codes"
CODE_COINS = 10  # the redeem message always announces 10 coins
DAILY_COINS = [1, 2, 4, 7, 8, 9, 10]
STAGE_TARGETS = [1000, 2500, 4000, 5500, 7500, 9000, 11000, 13500, 16500, 20500, 24000, 26500, 29000,
                 31500, 35500, 39000, 41500, 44000, 46500, 50500, 54000, 56500, 59000, 61500, 65500, 69000,
                 71500, 74000, 76500, 80500]


def exchange_rows():
    last_id = (CODES_UNTIL - WEEK_ZERO) // WEEK_SECONDS + 1
    rng = random.Random(CODE_SEED)
    seen = set()
    rows = []
    for week_id in range(1, last_id + 1):
        while True:
            code = "".join(rng.choice(CODE_ALPHABET) for _ in range(CODE_LENGTH))
            if code not in seen:
                break
        seen.add(code)
        rows.append((week_id, code, CODE_COINS))
    return rows


def write_database():
    path = os.path.join(ASSETS, "sxdata.db")
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.executescript(
        """
        PRAGMA page_size = 4096;
        CREATE TABLE exchangeinfo (id INTEGER PRIMARY KEY, code TEXT NOT NULL UNIQUE, amount INTEGER NOT NULL);
        CREATE TABLE propsinfo (id INTEGER PRIMARY KEY, name TEXT NOT NULL, price INTEGER NOT NULL);
        CREATE TABLE dailyinfo (day INTEGER PRIMARY KEY, coins INTEGER NOT NULL);
        CREATE TABLE lockstage (stage INTEGER PRIMARY KEY, target INTEGER NOT NULL);
        CREATE TABLE tutorialinfo (id INTEGER PRIMARY KEY, stage INTEGER, textkey TEXT);
        CREATE TABLE teachinfo (id INTEGER PRIMARY KEY, stage INTEGER, textkey TEXT);
        CREATE TABLE heartprice (id INTEGER PRIMARY KEY, price INTEGER);
        CREATE TABLE ceillist (id INTEGER PRIMARY KEY, data TEXT);
        CREATE TABLE bigmap (id INTEGER PRIMARY KEY, data TEXT);
        """
    )
    for stage in range(1, len(STAGE_TARGETS) + 1):
        db.execute(f"CREATE TABLE stage_{stage} (id INTEGER PRIMARY KEY, data TEXT)")
    db.executemany("INSERT INTO exchangeinfo VALUES (?, ?, ?)", exchange_rows())
    db.executemany("INSERT INTO propsinfo VALUES (?, ?, ?)", [(1, "magic", 1), (2, "rearrange", 1)])
    db.executemany("INSERT INTO dailyinfo VALUES (?, ?)", list(enumerate(DAILY_COINS, 1)))
    db.executemany("INSERT INTO lockstage VALUES (?, ?)", list(enumerate(STAGE_TARGETS, 1)))
    db.commit()
    db.execute("VACUUM")
    db.close()


def main():
    check_texts()
    write_language_files()
    count = write_charset()
    write_rank_table()
    write_database()
    print(f"{len(strings.LANGS)} language files, {len(strings.TEXTS)} keys, {count} characters; "
          f"txt.xml; sxdata.db with {len(exchange_rows())} weekly codes")


if __name__ == "__main__":
    main()
