#!/usr/bin/python3
"""Plays a dotveil-headless script to Dotveil's web page in headless Chromium.

    page_session.py --site DIR --out DIR [--width W --height H] SCRIPT

Serves the page's folder on 127.0.0.1 (a free port), starts Chromium with a new empty profile
and drives it over the DevTools protocol. The script is the headless driver's: `key K` and
`type TEXT` press keys on the page's keyboard, `snap FILE` waits until the program waits for a
key with nothing left to do and writes the page's screen area (the stage, without the page's
bar) as a PNG picture, `clock` and `idle` lines are the headless driver's only and skipped.
Lines only the page knows: `reload` (reloads the page and waits for the title), `press NAME`
(a key by its browser name, such as PrintScreen), `settle` (waits like snap, writes nothing),
`fetch NAME FILE` (copies the file NAME of the page's folder to FILE), `add PATH` (gives the
page's file picker the file PATH), `status` (prints the page's status line), `measure NAME` (the
time from the last key to the program's answer), `save FILE` (clicks the page's Save button and
writes the file the browser downloads to FILE), `text SELECTOR` (prints the text of the page's
first element that the CSS selector picks, its blanks run together).

Prints one line for each event: `snap FILE`, `fetch FILE`, `status TEXT`, `measure NAME VALUE
UNIT`, `save FILE NAME` (NAME the name the page offered the download under), `text SELECTOR
TEXT`, and last `bells N` and `end: script` (or `end: ended` when the program had ended). Exit
status 0, 1 when the page failed or reported an error (the reason on standard error), 2 for a
bad script.
"""

import argparse
import base64
import functools
import http.server
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket

# Generous for a loaded two-core machine; the session polls and never waits these out when all
# is well.
START_TIMEOUT_S = 60
IDLE_TIMEOUT_S = 30
POLL_S = 0.02

# The headless driver's key names as browser key names (KeyboardEvent.key).
KEY_NAMES = {
    'Enter': 'Enter', 'Esc': 'Escape', 'Backspace': 'Backspace', 'Tab': 'Tab', 'Space': ' ',
    'Up': 'ArrowUp', 'Down': 'ArrowDown', 'Left': 'ArrowLeft', 'Right': 'ArrowRight',
    'Home': 'Home', 'End': 'End', 'PgUp': 'PageUp', 'PgDn': 'PageDown', 'Ins': 'Insert',
    'Del': 'Delete',
}
KEY_NAMES.update({'F%d' % n: 'F%d' % n for n in range(1, 13)})
# Windows virtual key codes of the named keys, which Chromium wants beside the name.
KEY_CODES = {
    'Enter': 13, 'Escape': 27, 'Backspace': 8, 'Tab': 9, ' ': 32, 'ArrowUp': 38,
    'ArrowDown': 40, 'ArrowLeft': 37, 'ArrowRight': 39, 'Home': 36, 'End': 35, 'PageUp': 33,
    'PageDown': 34, 'Insert': 45, 'Delete': 46, 'PrintScreen': 44,
}
KEY_CODES.update({'F%d' % n: 111 + n for n in range(1, 13)})

# Collects what goes wrong in the page, for the session to report.
ERROR_COLLECTOR = (
    'window.dotveilErrors = [];'
    'window.addEventListener("error", function(e) { dotveilErrors.push(String(e.message)); });'
    'window.addEventListener("unhandledrejection", function(e) {'
    '  dotveilErrors.push(String(e.reason)); });')

# The flags every run uses: no network of its own, no first-run or background work.
CHROMIUM_FLAGS = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--hide-scrollbars', '--force-device-scale-factor=1', '--remote-debugging-port=0',
]


class PageError(Exception):
    pass


class ScriptError(Exception):
    pass


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{'.wasm': 'application/wasm', '.js': 'text/javascript'})

    def log_message(self, *args):
        pass


def chromium_command(profile, width, height):
    command = [shutil.which('chromium') or 'chromium'] + CHROMIUM_FLAGS
    command += ['--user-data-dir=' + profile, '--window-size=%d,%d' % (width, height)]
    # Chromium's sandbox cannot run as root; only then is it turned off.
    if os.geteuid() == 0:
        command.append('--no-sandbox')
    return command + ['about:blank']


class Browser:
    """Chromium with one page, spoken to over the DevTools protocol."""

    def __init__(self, width, height):
        self.profile = tempfile.mkdtemp(prefix='dotveil-chromium-')
        # In a process group of its own, so that closing it ends its helpers as well.
        self.process = subprocess.Popen(chromium_command(self.profile, width, height),
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, start_new_session=True)
        self.next_id = 0
        self.socket = None
        try:
            self._connect(width, height)
        except BaseException:
            # A browser that failed to start is not left running.
            self.close()
            raise

    def _connect(self, width, height):
        port = self._debugging_port()
        deadline = time.monotonic() + START_TIMEOUT_S
        while True:
            try:
                with urllib.request.urlopen('http://127.0.0.1:%d/json/list' % port) as reply:
                    targets = json.load(reply)
                pages = [t for t in targets if t.get('type') == 'page']
                if pages:
                    break
            except OSError:
                pass
            if time.monotonic() > deadline:
                raise PageError('Chromium shows no page')
            time.sleep(POLL_S)
        # Without an Origin header, as a tool's client and not a web page: Chromium refuses a
        # debugging connection from an origin it was not started to allow (403 Forbidden).
        self.socket = websocket.create_connection(pages[0]['webSocketDebuggerUrl'],
                                                  timeout=START_TIMEOUT_S, suppress_origin=True)
        self.call('Emulation.setDeviceMetricsOverride',
                  width=width, height=height, deviceScaleFactor=1, mobile=False)

    def _debugging_port(self):
        port_file = os.path.join(self.profile, 'DevToolsActivePort')
        deadline = time.monotonic() + START_TIMEOUT_S
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise PageError('Chromium ended at start with status %d' % self.process.returncode)
            try:
                with open(port_file) as lines:
                    first = lines.readline().strip()
                if first:
                    return int(first)
            except OSError:
                pass
            time.sleep(POLL_S)
        raise PageError('Chromium opened no DevTools port')

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({'id': self.next_id, 'method': method, 'params': params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get('id') == self.next_id:
                if 'error' in message:
                    raise PageError('%s failed: %s' % (method, message['error']))
                return message.get('result', {})

    def evaluate(self, expression):
        result = self.call('Runtime.evaluate', expression=expression, returnByValue=True)
        if 'exceptionDetails' in result:
            raise PageError('the page failed on %s: %s' % (expression, result['exceptionDetails']))
        return result['result'].get('value')

    def close(self):
        if self.socket:
            self.socket.close()
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


class PageSession:
    def __init__(self, browser, url):
        self.browser = browser
        self.url = url

    def state(self):
        return self.browser.evaluate(
            'typeof Module === "object" && Module.page ? JSON.stringify({'
            'waiting: Module.page.waiting, syncing: Module.page.syncing, ended: Module.page.ended,'
            'adding: Module.page.filesReading + Module.page.addedFiles.length,'
            'saving: Module.page.saveAsked, saves: Module.page.saves,'
            'bells: Module.page.bells, title: Module.page.firstWaitMs,'
            'key: Module.page.lastKeyMs, answered: Module.page.lastWaitMs}) : null')

    def check_errors(self):
        errors = self.browser.evaluate('JSON.stringify(window.dotveilErrors || [])')
        if errors and json.loads(errors):
            raise PageError('the page reported: ' + '; '.join(json.loads(errors)))

    def settle(self):
        """Waits until the program waits for a key with nothing to do (or has ended)."""
        deadline = time.monotonic() + IDLE_TIMEOUT_S
        while time.monotonic() < deadline:
            self.check_errors()
            text = self.state()
            if text:
                state = json.loads(text)
                if state['ended'] or (state['waiting'] and not state['syncing'] and
                                      not state['adding'] and not state['saving']):
                    return state
            time.sleep(POLL_S)
        raise PageError('the page did not come to wait for a key within %d s' % IDLE_TIMEOUT_S)

    def open(self):
        self.browser.call('Page.enable')
        self.browser.call('Page.addScriptToEvaluateOnNewDocument', source=ERROR_COLLECTOR)
        self.browser.call('Page.navigate', url=self.url)
        return self.settle()

    def reload(self):
        self.browser.call('Page.reload', ignoreCache=True)
        # The old page may still answer for a moment: wait for the new one's first wait.
        deadline = time.monotonic() + START_TIMEOUT_S
        while time.monotonic() < deadline:
            text = self.state()
            if text and json.loads(text)['title'] is not None:
                break
            time.sleep(POLL_S)
        return self.settle()

    def press(self, key):
        text = key if len(key) == 1 else ('\r' if key == 'Enter' else '')
        code = KEY_CODES.get(key, ord(key.upper()) if len(key) == 1 else 0)
        common = {'key': key, 'windowsVirtualKeyCode': code}
        self.browser.call('Input.dispatchKeyEvent', type='keyDown', text=text, **common)
        self.browser.call('Input.dispatchKeyEvent', type='keyUp', **common)

    def snap(self, path):
        self.settle()
        stage = json.loads(self.browser.evaluate(
            'JSON.stringify(Module.page.stage.getBoundingClientRect())'))
        shot = self.browser.call('Page.captureScreenshot', format='png', clip={
            'x': stage['x'], 'y': stage['y'], 'width': stage['width'],
            'height': stage['height'], 'scale': 1})
        with open(path, 'wb') as picture:
            picture.write(base64.b64decode(shot['data']))

    def add(self, path):
        """Gives the page's file picker this file, as a user choosing it would."""
        document = self.browser.call('DOM.getDocument')
        picker = self.browser.call('DOM.querySelector', nodeId=document['root']['nodeId'],
                                   selector='#picker')
        self.browser.call('DOM.setFileInputFiles', files=[os.path.abspath(path)],
                          nodeId=picker['nodeId'])

    def status(self):
        self.settle()
        return self.browser.evaluate('document.getElementById("status").textContent')

    def click(self, selector):
        """Clicks the middle of the element as a user's mouse would."""
        box = json.loads(self.browser.evaluate(
            'JSON.stringify(document.querySelector(%s).getBoundingClientRect())' %
            json.dumps(selector)))
        at = {'x': box['x'] + box['width'] / 2, 'y': box['y'] + box['height'] / 2,
              'button': 'left', 'clickCount': 1}
        self.browser.call('Input.dispatchMouseEvent', type='mousePressed', **at)
        self.browser.call('Input.dispatchMouseEvent', type='mouseReleased', **at)

    def save(self, path):
        """Clicks Save and waits for the download; returns the name the page offered."""
        before = self.settle()['saves']
        folder = tempfile.mkdtemp(prefix='dotveil-download-')
        try:
            self.browser.call('Browser.setDownloadBehavior', behavior='allow',
                              downloadPath=folder)
            self.click('#save')
            deadline = time.monotonic() + IDLE_TIMEOUT_S
            while time.monotonic() < deadline:
                state = self.settle()
                names = [n for n in os.listdir(folder) if not n.endswith('.crdownload')]
                if state['saves'] > before and names:
                    shutil.move(os.path.join(folder, names[0]), path)
                    return names[0]
                time.sleep(POLL_S)
            raise PageError('Save gave no download within %d s' % IDLE_TIMEOUT_S)
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def text(self, selector):
        self.settle()
        return self.browser.evaluate(
            '(function(e) { return e ? e.textContent.replace(/\\s+/g, " ").trim() : ""; })'
            '(document.querySelector(%s))' % json.dumps(selector))

    def fetch(self, name, path):
        self.settle()
        data = self.browser.evaluate(
            'btoa(Array.from(Module.FS.readFile("/dotveil/" + %s), '
            'function(b) { return String.fromCharCode(b); }).join(""))' % json.dumps(name))
        with open(path, 'wb') as copy:
            copy.write(base64.b64decode(data))


def parse_key(argument, line_number):
    if argument in KEY_NAMES:
        return KEY_NAMES[argument]
    if len(argument) == 1 and ' ' <= argument <= '~':
        return argument
    raise ScriptError('line %d: unknown key %r' % (line_number, argument))


def run(session, lines, out_folder):
    def at(name):
        return os.path.join(out_folder, name)

    state = session.open()
    print('measure start_to_title_ms %.1f ms' % state['title'], flush=True)
    for number, line in enumerate(lines, 1):
        line = line.rstrip('\r\n')
        if not line.strip() or line.startswith('#'):
            continue
        command, _, argument = line.partition(' ')
        if command in ('clock', 'idle'):
            continue
        if command == 'key':
            session.press(parse_key(argument, number))
        elif command == 'type':
            for character in argument:
                session.press(character)
        elif command == 'press':
            session.press(argument)
        elif command == 'snap':
            session.snap(at(argument))
            print('snap ' + argument, flush=True)
        elif command == 'settle':
            session.settle()
        elif command == 'reload':
            state = session.reload()
            print('measure reload_to_title_ms %.1f ms' % state['title'], flush=True)
        elif command == 'fetch':
            name, _, target = argument.partition(' ')
            session.fetch(name, at(target))
            print('fetch ' + target, flush=True)
        elif command == 'add':
            session.add(argument)
        elif command == 'status':
            print('status ' + session.status(), flush=True)
        elif command == 'save':
            offered = session.save(at(argument))
            print('save %s %s' % (argument, offered), flush=True)
        elif command == 'text':
            print('text %s %s' % (argument, session.text(argument)), flush=True)
        elif command == 'measure':
            state = session.settle()
            print('measure %s %.1f ms' % (argument, state['answered'] - state['key']), flush=True)
        else:
            raise ScriptError('line %d: unknown command %r' % (number, command))
    state = session.settle()
    print('bells %d' % state['bells'])
    print('end: ended' if state['ended'] else 'end: script', flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--site', required=True)
    parser.add_argument('--out', required=True)
    parser.add_argument('--width', type=int, default=1280)
    parser.add_argument('--height', type=int, default=1000)
    parser.add_argument('script')
    options = parser.parse_args()
    try:
        with open(options.script, encoding='utf-8') as script:
            lines = script.readlines()
    except OSError as failure:
        print('page_session: cannot read the script: %s' % failure, file=sys.stderr)
        return 2

    handler = functools.partial(QuietHandler, directory=options.site)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = 'http://127.0.0.1:%d/index.html' % server.server_address[1]
    browser = None
    try:
        browser = Browser(options.width, options.height)
        run(PageSession(browser, url), lines, options.out)
        return 0
    except ScriptError as failure:
        print('page_session: %s' % failure, file=sys.stderr)
        return 2
    except (PageError, OSError, websocket.WebSocketException) as failure:
        print('page_session: %s' % failure, file=sys.stderr)
        return 1
    finally:
        if browser:
            browser.close()
        server.shutdown()


if __name__ == '__main__':
    sys.exit(main())
