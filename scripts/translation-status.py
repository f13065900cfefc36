#!/usr/bin/env python3
"""Lists the entries of Qt translation sources (.ts) that still need a translator: unfinished
or empty translations, and translations whose placeholders (%1, %n, %L1), line breaks,
accelerators or literal ampersands ("&&") differ from the source text. Exit status 1 when any is found."""
import re
import sys
import xml.etree.ElementTree as ET

PLACEHOLDER = re.compile(r"%L?\d+|%n|%v|%m")
# A keyboard accelerator: one "&" before a character; "&&" is a plain ampersand.
ACCELERATOR = re.compile(r"&[^&\s]")


def text_of(element):
    if element is None:
        return ""
    forms = element.findall("numerusform")
    if forms:
        return "\n".join(f.text or "" for f in forms)
    return element.text or ""


def problems(path):
    found = []
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            translation = message.find("translation")
            kind = translation.get("type") if translation is not None else "missing"
            if kind in ("obsolete", "vanished"):
                continue
            text = text_of(translation)
            why = None
            if kind == "unfinished" or kind == "missing" or not text.strip():
                why = "unfinished"
            elif sorted(set(PLACEHOLDER.findall(source))) != sorted(set(PLACEHOLDER.findall(text))):
                why = "placeholders differ"
            elif source.count("\n") != text.count("\n") and not message.get("numerus"):
                why = "line breaks differ"
            elif source.count("&&") != text.count("&&") or bool(
                ACCELERATOR.search(source.replace("&&", ""))
            ) != bool(ACCELERATOR.search(text.replace("&&", ""))):
                why = "ampersands differ"
            if why:
                found.append((name, source, why))
    return found


def main(paths):
    total = 0
    for path in paths:
        found = problems(path)
        total += len(found)
        print(f"{path}: {len(found)} entr{'y' if len(found) == 1 else 'ies'} to translate")
        for context, source, why in found:
            print(f"    [{context}] {source!r}: {why}")
    return 1 if total else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
