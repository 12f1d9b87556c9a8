#!/usr/bin/env python3
"""Serves Dotveil's web page (a folder, by default build/web) on this machine only.

    scripts/serve-web.py [--port N] [--check] [FOLDER]

Listens on 127.0.0.1, port N (default 8000), and prints the page's address once it listens;
Ctrl+C stops it. With --check it only makes sure that it could listen there, and lets the port
go again. A port that is taken or not allowed ends it with one line naming the port and
--port, status 1; a port that is no number from 1 to 65535, status 2.
"""

import errno
import functools
import http.server
import os
import sys

DEFAULT_PORT = 8000
ADDRESS = '127.0.0.1'
PROGRAM = 'run.sh --web'


class PageHandler(http.server.SimpleHTTPRequestHandler):
    """The folder's files as they are, each with its page's type; nothing else is logged. Every
    answer makes the pages cross-origin isolated, which the studio's threaded drawing needs."""

    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{'.wasm': 'application/wasm', '.js': 'text/javascript'})

    def end_headers(self):
        self.send_header('Cross-Origin-Opener-Policy', 'same-origin')
        self.send_header('Cross-Origin-Embedder-Policy', 'require-corp')
        super().end_headers()

    def log_message(self, *args):
        pass


def fail(status, line):
    print(PROGRAM + ': ' + line, file=sys.stderr)
    sys.exit(status)


def parse_port(text):
    if not text.isascii() or not text.isdigit() or not 1 <= int(text) <= 65535:
        fail(2, "--port takes a port number from 1 to 65535, not '%s'" % text)
    return int(text)


def parse_arguments(arguments):
    port, check, folder = DEFAULT_PORT, False, 'build/web'
    rest = list(arguments)
    while rest:
        argument = rest.pop(0)
        if argument == '--port':
            if not rest:
                fail(2, '--port needs a port number')
            port = parse_port(rest.pop(0))
        elif argument.startswith('--port='):
            port = parse_port(argument[len('--port='):])
        elif argument == '--check':
            check = True
        elif argument.startswith('-'):
            fail(2, "unknown option '%s' (the web page takes --port N)" % argument)
        else:
            folder = argument
    return port, check, folder


def listen(port, folder):
    handler = functools.partial(PageHandler, directory=folder)
    try:
        return http.server.ThreadingHTTPServer((ADDRESS, port), handler)
    except OSError as error:
        if error.errno == errno.EADDRINUSE:
            fail(1, 'port %d is already in use; choose another with --port N' % port)
        if error.errno == errno.EACCES:
            fail(1, 'port %d may not be used here; choose another with --port N' % port)
        fail(1, 'cannot listen on port %d: %s; choose another with --port N'
             % (port, error.strerror or error))


def main(arguments):
    port, check, folder = parse_arguments(arguments)
    if not check and not os.path.isfile(os.path.join(folder, 'index.html')):
        fail(1, 'the page is not built in %s (scripts/build-web.sh builds it)' % folder)
    server = listen(port, folder)
    if check:
        server.server_close()
        return 0
    print("Dotveil's web page: http://%s:%d/ and its studio: http://%s:%d/studio.html "
          "(Ctrl+C stops the server)" % (ADDRESS, port, ADDRESS, port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
