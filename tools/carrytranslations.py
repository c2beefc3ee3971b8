#!/usr/bin/env python3
"""Gives the texts lupdate left unfinished the translation the same text already has.

When a text moves to another translation context (a function moved to another
layer or class), lupdate files it there as a new, unfinished text and, with
-no-obsolete, drops the old one. Run lupdate into the .ts file after keeping a
copy of it, then this: every unfinished text of the new file whose source (and
comment) a finished text of the copy has, in any context, gets that text's
translation (the same context first). Texts with no such twin stay unfinished for
a translator, and tools/checktranslations.py names them.

Usage: carrytranslations.py OLD.ts NEW.ts   (NEW.ts is rewritten in place)
"""

import sys
import xml.etree.ElementTree as ET


def key(message):
    source = message.findtext("source") or ""
    comment = message.findtext("comment") or ""
    return (source, comment, message.get("numerus") == "yes")


def finished(message):
    translation = message.find("translation")
    if translation is None or translation.get("type") in ("unfinished", "vanished", "obsolete"):
        return None
    return translation


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    old = ET.parse(sys.argv[1]).getroot()
    known = {}
    for context in old.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = finished(message)
            if translation is not None:
                known.setdefault(key(message), {})[name] = translation
    tree = ET.parse(sys.argv[2])
    carried = 0
    for context in tree.getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            if translation is None or translation.get("type") != "unfinished":
                continue
            twins = known.get(key(message))
            if not twins:
                continue
            twin = twins.get(name, next(iter(twins.values())))
            message.remove(translation)
            copy = ET.fromstring(ET.tostring(twin))
            copy.tail = translation.tail
            message.append(copy)
            carried += 1
    tree.write(sys.argv[2], encoding="utf-8", xml_declaration=True)
    # lupdate writes the doctype line and a final newline; ElementTree does not.
    text = open(sys.argv[2], encoding="utf-8").read()
    text = text.replace("<?xml version='1.0' encoding='utf-8'?>\n", '<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n', 1)
    if not text.endswith("\n"):
        text += "\n"
    open(sys.argv[2], "w", encoding="utf-8").write(text)
    print(f"carried {carried} translations")


if __name__ == "__main__":
    main()
