#!/usr/bin/env python3
"""The shipped help and tutorial (the Doc folder beside the built program, given as the first argument):
every link and picture of every page resolves, to a file and to an id in it, and every page can be reached
from the help's or the tutorial's contents. Prints what is wrong and ends with 1."""
import html.parser
import os
import sys
import urllib.parse


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.ids, self.links = set(), []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if "id" in attrs:
            self.ids.add(attrs["id"])
        if tag == "a" and "name" in attrs:
            self.ids.add(attrs["name"])
        for key in ("href", "src"):
            if attrs.get(key) is not None:
                self.links.append(attrs[key])


def main(doc):
    pages = {}
    for folder, _, files in os.walk(doc):
        for name in files:
            if name.endswith(".html"):
                path = os.path.normpath(os.path.join(folder, name))
                page = Page()
                with open(path, encoding="utf-8") as f:
                    page.feed(f.read())
                pages[path] = page
    faults = []
    reached = set()
    for path, page in pages.items():
        for link in page.links:
            url = urllib.parse.urlsplit(link)
            if url.scheme or url.netloc:
                faults.append(f"{path}: a link leaves the shipped pages: {link}")
                continue
            target = os.path.normpath(os.path.join(os.path.dirname(path), urllib.parse.unquote(url.path))) if url.path else path
            if not os.path.isfile(target):
                faults.append(f"{path}: {link}: no file {target}")
                continue
            reached.add(target)
            if url.fragment and (target not in pages or url.fragment not in pages[target].ids):
                faults.append(f"{path}: {link}: no id '{url.fragment}' in {target}")
    starts = {os.path.normpath(os.path.join(doc, p)) for p in ("Help/index.html", "Tutorial/index.html")}
    for start in starts:
        if start not in pages:
            faults.append(f"missing {start}")
    for path in sorted(set(pages) - reached - starts):
        faults.append(f"{path}: no page links to it")
    for fault in faults:
        print(fault)
    print(f"{len(pages)} pages, {sum(len(p.links) for p in pages.values())} links")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
