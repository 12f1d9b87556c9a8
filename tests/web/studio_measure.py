#!/usr/bin/python3
"""Measures the studio's redraw while its depth slider is moved, in headless Chromium.

    studio_measure.py --site DIR --work DIR [--isolated] [--screenshot FILE]

Gives the page a 1280 x 720 map of a sphere, then moves the depth slider 20 steps, one at a
time, and prints the median time from each input event to the picture on the canvas, in ms
(`median_ms N`). With --screenshot, writes the page as it then looks to FILE (PNG).
"""

import argparse
import base64
import functools
import http.server
import math
import os
import statistics
import sys
import threading

from page_session import Browser, PageError, QuietHandler
from studio_session import IsolatedHandler, Studio, grey_png

WIDTH_PX, HEIGHT_PX = 1280, 720
STEPS = 20


def sphere(x, y):
    radius = 0.45 * HEIGHT_PX
    dx, dy = (x - WIDTH_PX / 2) / radius, (y - HEIGHT_PX / 2) / radius
    inside = 1 - dx * dx - dy * dy
    return round(255 * math.sqrt(inside)) if inside > 0 else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--site', required=True)
    parser.add_argument('--work', required=True)
    parser.add_argument('--isolated', action='store_true')
    parser.add_argument('--screenshot')
    options = parser.parse_args()
    os.makedirs(options.work, exist_ok=True)
    map_path = os.path.join(options.work, 'sphere.png')
    with open(map_path, 'wb') as out:
        out.write(grey_png(WIDTH_PX, HEIGHT_PX, sphere))
    handler = functools.partial(IsolatedHandler if options.isolated else QuietHandler,
                                directory=options.site)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    browser = None
    try:
        browser = Browser(1600, 1000)
        studio = Studio(browser, 'http://127.0.0.1:%d/studio.html' % server.server_address[1])
        studio.open()
        studio.click('reset')
        studio.idle()
        before = studio.drawings()
        studio.give_file('depth-file', map_path)
        studio.wait('Number(document.body.dataset.drawings) > %d' % before, 'draw the map')
        studio.idle()
        times = []
        for step in range(STEPS):
            before = studio.drawings()
            studio.js('(function() { const s = document.getElementById("depth-slider");'
                      ' s.value = %s; s.dispatchEvent(new Event("input")); })()'
                      % (0.2 + 0.01 * step))
            studio.wait('Number(document.body.dataset.drawings) > %d && !studio.drawing'
                        % before, 'redraw')
            times.append(float(studio.js('studio.lastLatencyMs')))
        print('worker %s' % studio.js('document.body.dataset.worker'))
        print('median_ms %.1f' % statistics.median(times))
        if options.screenshot:
            shot = browser.call('Page.captureScreenshot', format='png')
            with open(options.screenshot, 'wb') as picture:
                picture.write(base64.b64decode(shot['data']))
        return 0
    except (PageError, OSError) as failure:
        print('studio_measure: %s' % failure, file=sys.stderr)
        return 1
    finally:
        if browser:
            browser.close()
        server.shutdown()


if __name__ == '__main__':
    sys.exit(main())
