#!/usr/bin/env python3
"""Checks that translations/*.ts hold every text of src/, translated, and no other.

lupdate runs over src/ into a copy of each .ts file (the committed files stay as they
are). The check fails, naming the texts, when the copy
  - gains a text: a new tr() that the .ts file does not hold yet,
  - holds a text that is not translated (unfinished, or an empty plural form),
  - marks a text vanished or obsolete: it is gone from src/, and lupdate -no-obsolete
    would drop it from the committed file,
  - translates a text without one of its placeholders (%1, %2, ...) or with one the
    text does not have.
Two ways lupdate files a text where the program never looks it up fail it too:
  - a tr() in a file whose own tr(const char*) wrapper names a context, where lupdate
    files the text under another (the enclosing namespace or class, as it sees it),
  - a string with \\uXXXX followed by another hexadecimal digit, which lupdate reads as
    a longer escape (split the literal after the escape).

Usage: checktranslations.py [LUPDATE]   (default: lupdate from Qt's host binaries)
"""

import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ROOT = pathlib.Path(__file__).resolve().parent.parent
SRC = ROOT / "src"
TRANSLATIONS = ROOT / "translations"

WRAPPER = re.compile(r'QString tr\(const char\* text\)\s*\{\s*return QCoreApplication::translate\("([^"]+)", text\);')
EXPLICIT = re.compile(r'translate\(|::tr\(|QT_TRANSLATE_NOOP')
LONG_ESCAPE = re.compile(r"\\u[0-9a-fA-F]{4}[0-9a-fA-F]")
PLACEHOLDER = re.compile(r"%(\d+)")


def find_lupdate():
    if len(sys.argv) > 1:
        return sys.argv[1]
    found = shutil.which("lupdate")
    if found:
        return found
    bins = subprocess.run(["qtpaths6", "--query", "QT_HOST_BINS"], capture_output=True, text=True).stdout.strip()
    return str(pathlib.Path(bins) / "lupdate")


def run_lupdate(lupdate, ts, *options):
    result = subprocess.run([lupdate, *options, str(SRC), "-ts", str(ts)], capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"lupdate failed:\n{result.stdout}{result.stderr}")


def messages(ts):
    for context in ET.parse(ts).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            yield name, message


def shown(context, message):
    text = message.findtext("source") or ""
    return f'{context}: "{text}"'


def check_file(lupdate, committed, problems):
    with tempfile.TemporaryDirectory() as work:
        copy = pathlib.Path(work) / committed.name
        shutil.copyfile(committed, copy)
        run_lupdate(lupdate, copy, "-locations", "none")
        for context, message in messages(copy):
            translation = message.find("translation")
            kind = translation.get("type") if translation is not None else "unfinished"
            source = message.findtext("source") or ""
            if kind in ("vanished", "obsolete"):
                problems.append(f"{committed.name}: no longer in src/ (drop it with lupdate -no-obsolete): "
                                f"{shown(context, message)}")
                continue
            forms = [form.text or "" for form in translation.iter("numerusform")] if translation is not None else []
            text = translation.text or "" if translation is not None else ""
            if kind == "unfinished" or (message.get("numerus") == "yes" and not all(forms)) or \
                    (message.get("numerus") != "yes" and not text):
                problems.append(f"{committed.name}: not translated: {shown(context, message)}")
                continue
            for form in forms or [text]:
                if sorted(set(PLACEHOLDER.findall(form))) != sorted(set(PLACEHOLDER.findall(source))):
                    problems.append(f"{committed.name}: placeholders differ: {shown(context, message)} -> \"{form}\"")


def check_contexts(lupdate, problems):
    wrappers = {}
    for path in sorted(SRC.rglob("*.cpp")):
        text = path.read_text(encoding="utf-8")
        match = WRAPPER.search(text)
        if match:
            wrappers[path.resolve()] = (match.group(1), text.splitlines())
        for number, line in enumerate(text.splitlines(), 1):
            if LONG_ESCAPE.search(line):
                problems.append(f"{path.relative_to(ROOT)}:{number}: \\uXXXX followed by a hexadecimal digit, "
                                f"which lupdate misreads; split the literal after the escape")
    with tempfile.TemporaryDirectory() as work:
        probe = pathlib.Path(work) / "probe.ts"
        run_lupdate(lupdate, probe, "-locations", "absolute")
        for context, message in messages(probe):
            for location in message.iter("location"):
                path = (probe.parent / location.get("filename")).resolve()
                if path not in wrappers:
                    continue
                wanted, lines = wrappers[path]
                number = int(location.get("line"))
                if context != wanted and not EXPLICIT.search(lines[number - 1]):
                    problems.append(f"{path.relative_to(ROOT)}:{number}: lupdate files {shown(context, message)} "
                                    f"under \"{context}\", the file's tr() looks in \"{wanted}\"")


def main():
    lupdate = find_lupdate()
    problems = []
    files = sorted(TRANSLATIONS.glob("*.ts"))
    if not files:
        problems.append("translations/ holds no .ts file")
    for ts in files:
        check_file(lupdate, ts, problems)
    check_contexts(lupdate, problems)
    if problems:
        print(f"{len(problems)} translation problem(s):")
        for problem in problems:
            print("  " + problem)
        return 1
    print(f"translations complete: {', '.join(ts.name for ts in files)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
