#!/usr/bin/env python3
"""Every program of the tutorial (the Tutorial folder given as the first argument) compiles with gfortran and
prints what its chapter shows. In a chapter, <pre class="source" data-file="NAME"> holds a file;
<pre class="output" data-files="A B ..."> what the program built from those files prints, given the text of
the <pre class="input"> right before it as its input. Prints what is wrong and ends with 1."""
import html.parser
import os
import subprocess
import sys
import tempfile


class Chapter(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.blocks, self.open = [], None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "pre" and attrs.get("class") in ("source", "output", "input"):
            self.open = [attrs["class"], attrs, ""]

    def handle_endtag(self, tag):
        if tag == "pre" and self.open:
            self.blocks.append(tuple(self.open))
            self.open = None

    def handle_data(self, data):
        if self.open:
            self.open[2] += data


def check(path, work):
    chapter = Chapter()
    with open(path, encoding="utf-8") as f:
        chapter.feed(f.read())
    faults, runs, stdin = [], 0, ""
    for kind, attrs, text in chapter.blocks:
        if kind == "source":
            with open(os.path.join(work, attrs["data-file"]), "w", encoding="utf-8") as f:
                f.write(text)
        elif kind == "input":
            stdin = text
        else:
            files = attrs["data-files"].split()
            built = subprocess.run(["gfortran", "-o", "prog"] + files, cwd=work, capture_output=True, text=True)
            if built.returncode != 0:
                faults.append(f"{path}: {' '.join(files)} does not compile:\n{built.stderr}")
                continue
            ran = subprocess.run(["./prog"], cwd=work, input=stdin, capture_output=True, text=True, timeout=60)
            if ran.returncode != 0 or ran.stdout != text:
                faults.append(f"{path}: {files[0]} printed\n{ran.stdout}{ran.stderr}instead of\n{text}")
            runs, stdin = runs + 1, ""
    return faults, runs


def main(folder):
    faults, runs = [], 0
    for name in sorted(os.listdir(folder)):
        if name.endswith(".html"):
            with tempfile.TemporaryDirectory() as work:
                found, ran = check(os.path.join(folder, name), work)
            faults += found
            runs += ran
    for fault in faults:
        print(fault)
    print(f"{runs} programs run")
    return 1 if faults or runs == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
