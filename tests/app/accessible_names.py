#!/usr/bin/python3
"""Reads the widget's accessible names over AT-SPI, as a screen reader would.

    accessible_names.py pick-place SETTLEMENTS   # a place the sample server reports with a warning
    accessible_names.py ready                    # brings up the accessibility bus
    accessible_names.py widget|placelist|options # checks one window; status 0 when all holds
"""
import sys
import time

TIMEOUT = 20.0


def fnv1a(data):
    h = 2166136261
    for b in data:
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    return h


def pick_place(settlements):
    # The sample server's weather: the same hash as fakeweb/sampledata.cpp.
    sky_codes = 22
    for line in open(settlements, encoding="utf-8"):
        place = line.strip()
        if not place or place == "Budapest I. ker":
            continue
        t = (fnv1a(place.encode("utf-8")) // sky_codes) % 49 - 12
        if t <= 5 or t >= 27:
            return place
    raise SystemExit("no place with a warning")


import pyatspi  # noqa: E402  (not needed for pick-place)

failures = []


def check(what, got, expected):
    if got == expected:
        print(f"ok: {what}")
    else:
        failures.append(what)
        print(f"FAIL: {what}: got {got!r}, expected {expected!r}")


def walk(node, depth=0):
    if node is None or depth > 30:
        return
    yield node
    for i in range(node.childCount):
        yield from walk(node.getChildAtIndex(i), depth + 1)


def role(node):
    return node.getRoleName()


def wait_for(what, find):
    deadline = time.monotonic() + TIMEOUT
    while True:
        try:
            found = find()
        except Exception:  # the tree changes while it is read
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            raise SystemExit(f"FAIL: {what} did not show over AT-SPI within {TIMEOUT:.0f} s")
        time.sleep(0.2)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
    return next((a for a in apps if a is not None and a.name == "Nimbora+"), None)


def frame(title):
    """The application's top-level window with that title (Qt reports a
    frameless window as a filler, a framed one as a frame)."""
    app = application()
    if app is None:
        return None
    windows = [app.getChildAtIndex(i) for i in range(app.childCount)]
    return next((w for w in windows if w is not None and w.name == title and w.childCount
                 and w.getState().contains(pyatspi.STATE_SHOWING)), None)


def extents(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def relative(node, window):
    x, y, w, h = extents(node)
    wx, wy, _, _ = extents(window)
    return x - wx, y - wy, w, h


def check_widget():
    window = wait_for("the widget window", lambda: frame("Nimbora+"))
    check("application name", application().name, "Nimbora+")
    images = {relative(n, window): n for n in walk(window) if role(n) == "image"}
    texts = [n.name for n in walk(window) if role(n) in ("label", "static")]

    def image_at(box):
        if box not in images:
            raise SystemExit(f"FAIL: no picture at {box}; pictures at {sorted(images)}")
        return images[box]

    sky = image_at((18, 0, 128, 120))
    wait_for("the sky picture's name", lambda: sky.name)
    check("sky picture: name is its hint", sky.name, sky.description)
    check("sky picture: name is the description label's text", sky.name in texts, True)

    moon = image_at((137, 45, 20, 20))
    wait_for("the moon picture's name", lambda: moon.name)
    check("moon picture: name is its hint", moon.name, moon.description)

    warning = image_at((3, 60, 20, 20))
    check("warning picture: name is its hint", warning.name, warning.description)
    check("warning picture: named after the warning", warning.name.startswith("Figyelem!"), True)
    check("background picture: no name", image_at((0, 0, 160, 120)).name, "")


def check_placelist():
    window = wait_for("the place list", lambda: frame("Nimbora+ Városlista"))
    # On Linux a combo box reads as its text; its text field carries the name.
    fields = [n for n in walk(window) if role(n) == "text" and n.parent and role(n.parent) == "combo box"]
    check("place field named", [f.name for f in fields], ["Település"])
    tiles = {n.name: n for n in walk(window) if role(n) == "image" and n.name.endswith(". kedvenc")}
    check("favourite tiles named", sorted(tiles), [f"{k}. kedvenc" for k in range(1, 5)])
    check("filled tile: its place in the description", tiles.get("1. kedvenc").description, "Szeged")
    check("empty tile: no description", tiles.get("4. kedvenc").description, "")


def check_options():
    window = wait_for("the options dialog", lambda: frame("Beállítások"))
    sliders = [n for n in walk(window) if role(n) == "slider"]
    check("opacity slider named", [s.name for s in sliders], ["Főablak átlátszóság"])


def main():
    if sys.argv[1] == "pick-place":
        print(pick_place(sys.argv[2]))
        return 0
    if sys.argv[1] == "ready":
        pyatspi.Registry.getDesktop(0).childCount
        return 0
    {"widget": check_widget, "placelist": check_placelist, "options": check_options}[sys.argv[1]]()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
