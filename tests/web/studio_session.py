#!/usr/bin/python3
"""Checks Dotveil's studio page in headless Chromium, against dotveil-render.

    studio_session.py --site DIR --render DOTVEIL_RENDER --work DIR [--isolated]

Serves the page's folder on 127.0.0.1 (a free port; with --isolated, with the cross-origin
isolation headers, so that the page takes its threaded worker) and drives the page over the
DevTools protocol: every control redraws, the pictures of a text, of a map and of a 3-D model
(turned by yaw and pitch) that the session writes are dotveil-render's pixel for pixel, Save
downloads what the canvas shows with the page's DPI in its resolution chunk, reveal shows the
decoded depth, settings outlast a reload and reset restores them, and bad files give a line on
the page. Prints a line per check; exit
status 0 when all pass, 1 otherwise (the reason on standard error), 77 (skipped) with a line
naming what is missing when the page or Chromium is not there.
"""

import argparse
import base64
import functools
import http.server
import json
import os
import shutil
import struct
import subprocess
import sys
import threading
import time
import zlib

import websocket

from page_session import Browser, PageError, QuietHandler, ERROR_COLLECTOR

WAIT_S = 60
POLL_S = 0.02
# Console errors and warnings are collected with the page's own errors.
CONSOLE_COLLECTOR = (
    'for (const name of ["error", "warn"]) { const original = console[name];'
    '  console[name] = function() { dotveilErrors.push(Array.from(arguments).join(" "));'
    '    original.apply(console, arguments); }; }')


# A square plate with a block standing on its left half, Y up, its front toward the viewer.
BLOCK_OBJ = ('v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\n'
             'v -0.8 -0.4 0.6\nv 0 -0.4 0.6\nv 0 0.4 0.6\nv -0.8 0.4 0.6\n'
             'f 1 2 3\nf 1 3 4\nf 5 6 7\nf 5 7 8\n')
MODEL_VIEW_OFF = 'document.getElementById("model-view").disabled'
# The controls of the page's form that lack a name (a label, an aria-label or a button's text)
# or a line of help (aria-describedby naming a text on the page), by id.
UNEXPLAINED_CONTROLS = (
    'JSON.stringify(Array.from(document.querySelectorAll("#controls input, #controls select,'
    ' #controls button")).filter((c) => {'
    '  const named = c.labels.length > 0 || c.getAttribute("aria-label") ||'
    '    (c.tagName === "BUTTON" && c.textContent.trim());'
    '  const help = document.getElementById(c.getAttribute("aria-describedby") || "");'
    '  return !named || !help || !help.textContent.trim(); }).map((c) => c.id))')


class IsolatedHandler(QuietHandler):
    def end_headers(self):
        self.send_header('Cross-Origin-Opener-Policy', 'same-origin')
        self.send_header('Cross-Origin-Embedder-Policy', 'require-corp')
        super().end_headers()


def png_chunks(data):
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise PageError('not a PNG file')
    at = 8
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def png_rgb(data):
    """The RGB bytes of an 8-bit, non-interlaced grey, RGB, palette or RGBA PNG."""
    chunks = list(png_chunks(data))
    header = dict(chunks)[b'IHDR']
    width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', header)
    if depth != 8 or interlace:
        raise PageError('a PNG of %d bits or interlaced' % depth)
    channels = {0: 1, 2: 3, 3: 1, 6: 4}[colour]
    raw = zlib.decompress(b''.join(body for kind, body in chunks if kind == b'IDAT'))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for x in range(stride):
            a = row[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if kind == 1:
                row[x] = (row[x] + a) & 255
            elif kind == 2:
                row[x] = (row[x] + b) & 255
            elif kind == 3:
                row[x] = (row[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[x] = (row[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(row))
        previous = row
    pixels = b''.join(rows)
    if colour == 0:
        return width, height, bytes(v for g in pixels for v in (g, g, g))
    if colour == 3:
        palette = dict(chunks)[b'PLTE']
        return width, height, b''.join(palette[i * 3:i * 3 + 3] for i in pixels)
    if colour == 6:
        return width, height, bytes(v for i, v in enumerate(pixels) if i % 4 != 3)
    return width, height, pixels


def grey_png(width, height, grey_of):
    rows = b''.join(b'\0' + bytes(grey_of(x, y) for x in range(width)) for y in range(height))

    def chunk(kind, body):
        return (struct.pack('>I', len(body)) + kind + body +
                struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 0,
                                                                 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))


class Studio:
    def __init__(self, browser, url):
        self.browser = browser
        self.url = url

    def js(self, expression):
        return self.browser.evaluate(expression)

    def check_errors(self):
        errors = json.loads(self.js('JSON.stringify(window.dotveilErrors || [])'))
        if errors:
            raise PageError('the page reported: ' + '; '.join(errors))

    def drawings(self):
        return int(self.js('document.body && document.body.dataset.drawings || "0"'))

    def wait(self, condition, what):
        deadline = time.monotonic() + WAIT_S
        while time.monotonic() < deadline:
            self.check_errors()
            if self.js(condition):
                return
            time.sleep(POLL_S)
        raise PageError('the page did not come to %s within %d s' % (what, WAIT_S))

    def idle(self):
        self.wait('window.studio && !studio.drawing && !studio.waiting && '
                  'Number(document.body.dataset.drawings) + studio.failures > 0', 'rest')

    def open(self):
        self.browser.call('Page.enable')
        self.browser.call('Page.addScriptToEvaluateOnNewDocument',
                          source=ERROR_COLLECTOR + CONSOLE_COLLECTOR)
        self.browser.call('Page.navigate', url=self.url)
        self.wait('document.readyState === "complete" && window.studio', 'load')
        self.idle()

    def reload(self):
        self.browser.call('Page.reload', ignoreCache=True)
        time.sleep(0.2)
        self.wait('document.readyState === "complete" && window.studio', 'load again')
        self.idle()

    def set_control(self, control, value):
        """Sets a control as a user would and waits for the redraw it asks for."""
        before = self.drawings()
        self.js('(function() { const c = document.getElementById(%s);'
                ' if (c.type === "checkbox") c.checked = %s; else c.value = %s;'
                ' c.dispatchEvent(new Event(c.type === "checkbox" || c.tagName === "SELECT" ?'
                ' "change" : "input", {bubbles: true})); })()'
                % (json.dumps(control), json.dumps(bool(value)), json.dumps(str(value))))
        self.wait('Number(document.body.dataset.drawings) > %d && !studio.drawing' % before,
                  'redraw after %s' % control)
        self.idle()

    def click(self, control):
        self.js('document.getElementById(%s).click()' % json.dumps(control))

    def give_file(self, control, path):
        document = self.browser.call('DOM.getDocument')
        node = self.browser.call('DOM.querySelector', nodeId=document['root']['nodeId'],
                                 selector='#' + control)
        self.browser.call('DOM.setFileInputFiles', files=[os.path.abspath(path)],
                          nodeId=node['nodeId'])

    def canvas(self):
        """The canvas's size and RGB bytes."""
        shown = json.loads(self.js(
            '(function() { const c = document.getElementById("stereogram");'
            ' const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;'
            ' let s = ""; for (let i = 0; i < d.length; i += 4)'
            '   s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);'
            ' return JSON.stringify([c.width, c.height, btoa(s)]); })()'))
        return shown[0], shown[1], base64.b64decode(shown[2])

    def status(self):
        return self.js('document.getElementById("status").textContent')


def rendered(render, arguments, out):
    method = [] if '--reveal' in arguments else ['--method', 'sirds']
    command = [render] + arguments + ['-o', out] + method
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    with open(out, 'rb') as picture:
        return png_rgb(picture.read())


def check(name, ok, detail=''):
    if not ok:
        raise PageError('%s: %s' % (name, detail or 'failed'))
    print('ok ' + name, flush=True)


def run(studio, options):
    work = options.work
    studio.open()
    worker = studio.js('document.body.dataset.worker')
    check('worker', worker == ('threaded' if options.isolated else 'single'), worker)
    studio.click('reset')
    studio.idle()

    # Every control has a name and a line of help read out with it.
    unexplained = json.loads(studio.js(UNEXPLAINED_CONTROLS))
    check('controls labelled and explained', not unexplained, ', '.join(unexplained))
    check('heading', studio.js('document.querySelector("h1").textContent') == 'Dotveil Studio')
    facts = studio.js('document.getElementById("facts").textContent')
    check('size and time shown', ' x ' in facts and ' ms' in facts, facts)

    # Every control redraws, and the picture changes with it.
    changes = [('depth', '0.5'), ('eyesep', '2'), ('dpi', '80'), ('width', '520'),
               ('height', '300'), ('seed', '7'), ('pattern', 'circles'), ('palette', '2'),
               ('cross-eyed', True), ('guides', True), ('text', 'Hi'), ('guides', False)]
    for control, value in changes:
        before = studio.canvas()
        studio.set_control(control, value)
        check('redraw after ' + control, studio.canvas() != before)
    check('guides band off again', studio.canvas()[1] == 300)

    # The same text and settings as dotveil-render draws them.
    width, height, pixels = studio.canvas()
    expected = rendered(options.render, ['--text', 'Hi', '--depth', '0.5', '--eyesep', '2',
                                         '--dpi', '80', '--size', '520x300', '--seed', '7',
                                         '--pattern', 'circles', '--palette', '2',
                                         '--cross-eyed'], os.path.join(work, 'text.png'))
    check('text as dotveil-render draws it', (width, height, pixels) == expected)

    # A map of the session's own: a raised square on the far plane.
    map_path = os.path.join(work, 'square.png')
    with open(map_path, 'wb') as out:
        out.write(grey_png(360, 240, lambda x, y: 200 if 100 <= x < 260 and 60 <= y < 180
                           else 0))
    studio.set_control('width', '')
    studio.set_control('height', '')
    before = studio.drawings()
    studio.give_file('depth-file', map_path)
    studio.wait('Number(document.body.dataset.drawings) > %d' % before, 'draw the map')
    studio.idle()
    expected = rendered(options.render, [map_path, '--depth', '0.5', '--eyesep', '2', '--dpi',
                                         '80', '--seed', '7', '--pattern', 'circles',
                                         '--palette', '2', '--cross-eyed'],
                        os.path.join(work, 'square-render.png'))
    check('map as dotveil-render draws it', studio.canvas() == expected)

    # Save: what the canvas shows, with the DPI in pHYs.
    downloads = os.path.join(work, 'downloads')
    os.makedirs(downloads, exist_ok=True)
    studio.browser.call('Browser.setDownloadBehavior', behavior='allow', downloadPath=downloads)
    studio.click('save')
    saved = os.path.join(downloads, 'stereogram.png')
    deadline = time.monotonic() + WAIT_S
    while not os.path.exists(saved) and time.monotonic() < deadline:
        time.sleep(POLL_S)
    time.sleep(0.3)
    with open(saved, 'rb') as picture:
        data = picture.read()
    resolution = dict(png_chunks(data)).get(b'pHYs')
    check('saved resolution', resolution == struct.pack('>IIB', 3150, 3150, 1), repr(resolution))
    check('saved pixels', png_rgb(data) == studio.canvas())

    # Reveal: the decoded depth in greys, as dotveil-render --reveal shows it.
    studio.set_control('reveal', True)
    width, height, pixels = studio.canvas()
    revealed = rendered(options.render, ['--reveal', os.path.join(work, 'square-render.png'),
                                         '--depth', '0.5', '--eyesep', '2', '--dpi', '80',
                                         '--cross-eyed'], os.path.join(work, 'revealed.png'))
    check('reveal as dotveil-render --reveal', (width, height, pixels) == revealed)
    studio.set_control('reveal', False)

    # A model of the session's own: a plate with a block on its left half, drawn at 1920 x 1080
    # when no size is given, and turned by yaw and pitch as --view turns it.
    model_path = os.path.join(work, 'block.obj')
    with open(model_path, 'w') as out:
        out.write(BLOCK_OBJ)
    check('no turns without a model', studio.js(MODEL_VIEW_OFF) is True)
    before = studio.drawings()
    studio.give_file('depth-file', model_path)
    studio.wait('Number(document.body.dataset.drawings) > %d' % before, 'draw the model')
    studio.idle()
    check('turns with a model', studio.js(MODEL_VIEW_OFF) is False)
    size = studio.js('document.getElementById("stereogram").width + " x " +'
                     ' document.getElementById("stereogram").height')
    check('model at 1920 x 1080', size == '1920 x 1080', size)
    studio.set_control('width', '480')
    studio.set_control('height', '270')
    model_options = ['--depth', '0.5', '--eyesep', '2', '--dpi', '80', '--seed', '7',
                     '--pattern', 'circles', '--palette', '2', '--cross-eyed', '--size',
                     '480x270']
    for yaw, pitch in [('0', '0'), ('35', '0'), ('35', '-20.5')]:
        before = studio.canvas()
        for control, value in [('yaw', yaw), ('pitch', pitch)]:
            if studio.js('document.getElementById("%s").value' % control) != value:
                studio.set_control(control, value)
        expected = rendered(options.render, [model_path, '--view', yaw + ',' + pitch] +
                            model_options, os.path.join(work, 'block-render.png'))
        check('model at %s,%s as dotveil-render --view draws it' % (yaw, pitch),
              studio.canvas() == expected)
        if (yaw, pitch) != ('0', '0'):
            check('model turned to %s,%s' % (yaw, pitch), studio.canvas() != before)
    studio.set_control('yaw', '0')
    studio.set_control('pitch', '0')

    # Bad files give a line and keep the page drawing.
    bad = os.path.join(work, 'broken.png')
    with open(bad, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\nnot really')
    large = os.path.join(work, 'large.png')
    with open(large, 'wb') as out:
        out.truncate(65 << 20)
    large_model = os.path.join(work, 'large.3mf')
    with open(large_model, 'wb') as out:
        out.truncate(65 << 20)
    empty_model = os.path.join(work, 'empty.stl')
    open(empty_model, 'wb').close()
    unknown = os.path.join(work, 'notes.txt')
    with open(unknown, 'w') as out:
        out.write('words')
    for path, says in [(bad, ''), (large, 'too large'), (large_model, 'too large'),
                       (empty_model, 'empty'), (unknown, 'not a kind')]:
        studio.js('document.getElementById("status").textContent = ""')
        studio.give_file('depth-file', path)
        studio.wait('document.getElementById("status").textContent !== ""', 'say why')
        studio.idle()
        line = studio.status()
        check('bad file ' + os.path.basename(path), says in line, line)
    before = studio.drawings()
    studio.set_control('seed', '8')
    check('draws after bad files', studio.drawings() > before)

    # Settings outlast a reload; reset restores the defaults.
    studio.reload()
    check('settings after reload', studio.js('document.getElementById("seed").value') == '8' and
          studio.js('document.getElementById("depth").value') == '0.5')
    studio.click('reset')
    studio.idle()
    check('reset', studio.js('document.getElementById("seed").value') == '1')

    # Nothing asked of another origin.
    others = json.loads(studio.js(
        'JSON.stringify(performance.getEntriesByType("resource").map((e) => e.name)'
        '.filter((n) => !n.startsWith(location.origin)))'))
    check('nothing from other origins', not others, ', '.join(others))
    studio.check_errors()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--site', required=True)
    parser.add_argument('--render', required=True)
    parser.add_argument('--work', required=True)
    parser.add_argument('--isolated', action='store_true')
    options = parser.parse_args()
    missing = [what for what, there in [
        ('chromium (Debian package chromium)', shutil.which('chromium')),
        ('the studio in %s (Debian package emscripten, then rebuild)' % options.site,
         os.path.isfile(os.path.join(options.site, 'studio-draw.wasm')))] if not there]
    if missing:
        print('studio tests: skipped, missing: ' + '; '.join(missing))
        return 77
    os.makedirs(options.work, exist_ok=True)
    handler = functools.partial(IsolatedHandler if options.isolated else QuietHandler,
                                directory=options.site)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = 'http://127.0.0.1:%d/studio.html' % server.server_address[1]
    browser = None
    try:
        browser = Browser(1400, 1000)
        run(Studio(browser, url), options)
        return 0
    except (PageError, OSError, subprocess.CalledProcessError,
            websocket.WebSocketException) as failure:
        print('studio_session: %s' % failure, file=sys.stderr)
        return 1
    finally:
        if browser:
            browser.close()
        server.shutdown()


if __name__ == '__main__':
    sys.exit(main())
