#!/usr/bin/env python3
"""The web page's server, scripts/serve-web.py, as ./run.sh --web runs it: on a free port it
serves the folder's files with their types; on a port another program holds, or one it may not
take, it ends with one line naming the port and --port, status 1, and no traceback, both when
serving and when only trying the port (--check); a port that is no port number is refused with
status 2; without --port it takes port 8000. Ctrl+C ends it quietly.

    serve_web_test.py SOURCE_DIR
"""

import os
import select
import signal
import socket
import subprocess
import sys
import tempfile
import urllib.request

failures = []


def fail(message):
    print('FAILED: ' + message, file=sys.stderr)
    failures.append(message)


def held_port(port=0):
    """A socket listening on 127.0.0.1 (a free port for 0), or None when the port is taken."""
    holder = socket.socket()
    try:
        holder.bind(('127.0.0.1', port))
    except OSError:
        holder.close()
        return None
    holder.listen()
    return holder


def free_port():
    holder = held_port()
    port = holder.getsockname()[1]
    holder.close()
    return port


def run(server, *arguments):
    return subprocess.run([sys.executable, server, *arguments], capture_output=True, text=True,
                          timeout=60)


def expect_refused(name, result, status, *words):
    """The server ended with the status and one line on standard error holding the words."""
    lines = result.stderr.splitlines()
    if result.returncode != status:
        fail('%s: status %d, not %d (%s)' % (name, result.returncode, status, result.stderr))
    if len(lines) != 1 or 'Traceback' in result.stderr:
        fail('%s: not one line on standard error: %r' % (name, result.stderr))
    for word in words:
        if word not in result.stderr:
            fail('%s: the line does not say %r: %r' % (name, word, result.stderr))
    if result.stdout:
        fail('%s: printed %r on standard output' % (name, result.stdout))


def serves(server, site, port):
    """Starts the server on the port, fetches two files, and stops it with Ctrl+C."""
    process = subprocess.Popen([sys.executable, server, '--port', str(port), site],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        ready, _, _ = select.select([process.stdout], [], [], 60)
        line = process.stdout.readline() if ready else ''
        address = 'http://127.0.0.1:%d/' % port
        if address not in line:
            fail('serving: the first line does not give %s: %r' % (address, line))
            return
        with urllib.request.urlopen(address, timeout=10) as page:
            if page.read() != b'<p>the page</p>\n':
                fail('serving: / is not the folder\'s index.html')
            # The studio's threaded drawing runs only in a cross-origin isolated page.
            for header, value in (('Cross-Origin-Opener-Policy', 'same-origin'),
                                  ('Cross-Origin-Embedder-Policy', 'require-corp')):
                if page.headers.get(header) != value:
                    fail('serving: %s is %r, not %r' % (header, page.headers.get(header), value))
        with urllib.request.urlopen(address + 'dotveil.wasm', timeout=10) as wasm:
            if wasm.headers.get_content_type() != 'application/wasm':
                fail('serving: dotveil.wasm is sent as ' + wasm.headers.get_content_type())
        process.send_signal(signal.SIGINT)
        _, err = process.communicate(timeout=30)
        if process.returncode != 0 or err:
            fail('serving: Ctrl+C ended it with status %d and %r' % (process.returncode, err))
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def main(source_dir):
    server = os.path.join(source_dir, 'scripts', 'serve-web.py')
    with tempfile.TemporaryDirectory() as site:
        with open(os.path.join(site, 'index.html'), 'w') as index:
            index.write('<p>the page</p>\n')
        with open(os.path.join(site, 'dotveil.wasm'), 'wb') as wasm:
            wasm.write(b'\0asm')

        serves(server, site, free_port())

        holder = held_port()
        taken = str(holder.getsockname()[1])
        for name, arguments in (('taken', ['--port', taken, site]),
                                ('taken_checked', ['--check', '--port', taken]),
                                ('taken_given_with_equals', ['--port=' + taken, site])):
            expect_refused(name, run(server, *arguments), 1, 'port ' + taken, '--port')
        holder.close()

        # Port 8000 held here, or already held by another program: either way taken.
        default_holder = held_port(8000)
        expect_refused('default_taken', run(server, '--check'), 1, 'port 8000', '--port')
        if default_holder:
            default_holder.close()

        for value in ('0', '65536', 'x', '80a', '', '٣'):
            expect_refused('bad_port_%r' % value, run(server, '--port', value, site), 2, '--port')
        expect_refused('port_without_value', run(server, '--port'), 2, '--port')
        expect_refused('unknown_option', run(server, '--prot', '9', site), 2, '--prot')

    if failures:
        print('serve-web test: some checks failed', file=sys.stderr)
        return 1
    print('serve-web test: every check passed')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
