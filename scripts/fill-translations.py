#!/usr/bin/env python3
"""Fills unfinished entries of the three translation sources from a text file with one entry
a line: the English source text, then the Korean, Chinese and Japanese translations, separated
by "§" ("\\n" in a text stands for a line break). Entries already translated are left alone.
Run scripts/update-translations.sh afterwards: it puts the files back into lupdate's layout
and lists what is still missing.

    scripts/fill-translations.py new-texts.txt
"""
import os
import sys
import xml.etree.ElementTree as ET

LANGUAGES = ("ko", "zh", "ja")


def read(path):
    texts = {}
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            line = line.rstrip("\n")
            if not line.strip():
                continue
            parts = [p.replace("\\n", "\n") for p in line.split("§")]
            if len(parts) != 1 + len(LANGUAGES):
                sys.exit(f"{path}:{number}: expected {1 + len(LANGUAGES)} fields separated by §")
            texts[parts[0]] = parts[1:]
    return texts


def main(path):
    texts = read(path)
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Source", "ovLanguages")
    for index, language in enumerate(LANGUAGES):
        ts = os.path.join(folder, f"orvi_{language}.ts")
        tree = ET.parse(ts)
        filled = 0
        for message in tree.getroot().iter("message"):
            translation = message.find("translation")
            source = message.findtext("source")
            if translation is not None and translation.get("type") == "unfinished" and source in texts:
                translation.text = texts[source][index]
                del translation.attrib["type"]
                filled += 1
        with open(ts, "w", encoding="utf-8") as out:
            out.write('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n')
            out.write(ET.tostring(tree.getroot(), encoding="unicode") + "\n")
        print(f"{ts}: {filled} entries filled")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
