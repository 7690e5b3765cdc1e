#!/usr/bin/env python3
"""Deterministic benchmark data: delimited text with 8 mixed columns.

Writes, into the output folder, the same rows in three encodings:
  rows_utf8.csv     UTF-8 (no byte-order mark)
  rows_utf16le.csv  UTF-16 little-endian with byte-order mark
  rows_ansi.csv     the ANSI code page (cp1252)

Columns: id (int), amount (decimal), qty (int), rate (decimal with many digits),
order_date (yyyy-mm-dd), ship_time (dd/mm/yyyy hh:mm:ss), name (text), note (text).
Every value of the typed columns is valid for its type, so that the same file loads into a
typed table with every tool that is compared: about 6% of them are quoted as they stand.
About 5% of the text values are quoted and hold the delimiter, about 1% are quoted and hold
a line break (CR LF). Texts use accented letters that exist in cp1252.

  gen_data.py [--rows N] [--out DIR] [--encodings utf8,utf16le,ansi]
"""
import argparse
import os
import random

WORDS = ["alpha", "beta", "gamma", "delta", "caf\u00e9", "na\u00efve", "r\u00e9sum\u00e9",
         "stra\u00dfe", "\u00fcber", "se\u00f1or", "fa\u00e7ade", "co\u00f6p", "euro\u20ac",
         "order", "client", "invoice", "shipped", "pending", "north", "south"]
TEXT_FROM = 6  # the columns from here on are texts; the ones before are typed


def row_values(rng, i):
    d = rng.randrange(1, 28)
    m = rng.randrange(1, 13)
    y = rng.randrange(1990, 2030)
    values = [
        str(i),
        "%d.%02d" % (rng.randrange(-100000, 1000000), rng.randrange(100)),
        str(rng.randrange(0, 5000)),
        "%.6f" % rng.uniform(0, 1000),
        "%04d-%02d-%02d" % (y, m, d),
        "%02d/%02d/%04d %02d:%02d:%02d" % (d, m, y, rng.randrange(24), rng.randrange(60), rng.randrange(60)),
        " ".join(rng.choice(WORDS) for _ in range(rng.randrange(1, 4))),
        " ".join(rng.choice(WORDS) for _ in range(rng.randrange(2, 7))),
    ]
    out = []
    for k, v in enumerate(values):
        r = rng.random()
        if k < TEXT_FROM:
            if r < 0.06:
                v = '"' + v + '"'
        elif r < 0.01:
            v = '"' + v + "\r\nsecond line" + '"'
        elif r < 0.06:
            v = '"' + v + ", with comma" + '"'
        out.append(v)
    return ",".join(out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rows", type=int, default=2000000)
    parser.add_argument("--seed", type=int, default=20240601)
    parser.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "data"))
    parser.add_argument("--encodings", default="utf8,utf16le,ansi")
    args = parser.parse_args()
    encodings = set(args.encodings.split(","))
    os.makedirs(args.out, exist_ok=True)
    rng = random.Random(args.seed)
    lines = ["id,amount,qty,rate,order_date,ship_time,name,note"]
    lines += [row_values(rng, i) for i in range(1, args.rows + 1)]
    text = "\r\n".join(lines) + "\r\n"
    if "utf8" in encodings:
        with open(os.path.join(args.out, "rows_utf8.csv"), "wb") as f:
            f.write(text.encode("utf-8"))
    if "utf16le" in encodings:
        with open(os.path.join(args.out, "rows_utf16le.csv"), "wb") as f:
            f.write(b"\xff\xfe" + text.encode("utf-16-le"))
    if "ansi" in encodings:
        with open(os.path.join(args.out, "rows_ansi.csv"), "wb") as f:
            f.write(text.encode("cp1252"))


if __name__ == "__main__":
    main()
