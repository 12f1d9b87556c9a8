#!/usr/bin/env python3
"""Runs every example of the README and of docs/: each fenced or indented block of a Markdown
file that holds a command line beginning with dotveil-render, dotveil-headless or one of the
project's scripts (./run.sh, ./test.sh, scripts/...) is run by bash, the blocks of one file in
order in one scratch folder of their own, so that an example may use the files an earlier one
made. The programs come first on PATH, HOME is a scratch folder, and the samples are those that
the build lays out. A block whose last line before it (blank lines aside) is

    <!-- example not run: REASON -->

is left out: one that needs the network, a display or a long time. A SYNOPSIS section's blocks
are the usage forms, not examples. Before the documents, the extraction and the run are tried on
a small document written here, with an example that works, one that fails, one left out and a
synopsis.

    doc_examples_test.py SOURCE_DIR BIN_DIR DOCUMENT...
"""
import os
import re
import signal
import subprocess
import sys
import tempfile

COMMAND = re.compile(r'^(dotveil-render|dotveil-headless|\./run\.sh|\./test\.sh|scripts/)(\s|$)')
NOT_RUN = re.compile(r'^<!-- example not run: .+ -->$')
HEADING = re.compile(r'^#+ (.*)$')
FENCE = re.compile(r'^(```|~~~)')
EXAMPLE_SECONDS = 300


def blocks_of(text):
    """Yields (line number, lines, left out) for each code block that holds a command line."""
    lines = text.splitlines()
    heading, previous, i = '', '', 0
    while i < len(lines):
        line = lines[i]
        start, body = i + 1, None
        if FENCE.match(line):
            fence = FENCE.match(line).group(1)
            i += 1
            body = []
            while i < len(lines) and not lines[i].startswith(fence):
                body.append(lines[i])
                i += 1
            i += 1
        elif line.startswith('    ') and (i == 0 or lines[i - 1].strip() == ''):
            body = []
            while i < len(lines) and (lines[i].startswith('    ') or lines[i].strip() == ''):
                body.append(lines[i][4:])
                i += 1
            while body and body[-1].strip() == '':
                body.pop()
        else:
            if HEADING.match(line):
                heading = HEADING.match(line).group(1)
            if line.strip():
                previous = line.strip()
            i += 1
            continue
        if heading != 'SYNOPSIS' and any(COMMAND.match(b) for b in body):
            yield start, body, bool(NOT_RUN.match(previous))
        previous = ''


def run_document(path, source_dir, bin_dir, scratch):
    """Runs the examples of one document; returns the failures, one each, and how many ran."""
    name = os.path.basename(path)
    folder = os.path.join(scratch, name)
    home = os.path.join(scratch, name + '.home')
    os.makedirs(folder)
    os.makedirs(home)
    env = dict(os.environ, HOME=home, PATH=bin_dir + os.pathsep + os.environ.get('PATH', ''),
               LC_ALL='C.UTF-8')
    failures, ran = [], 0
    for start, body, left_out in blocks_of(open(path, encoding='utf-8').read()):
        if left_out:
            print(f'{name}:{start}: left out')
            continue
        # The project's scripts are taken from the checkout.
        script = '\n'.join(re.sub(r'^(\./|scripts/)', source_dir + r'/\1', b) for b in body)
        # Each example in a session of its own, so that one that outlives its time is ended with
        # every process it started.
        with subprocess.Popen(['bash', '-euo', 'pipefail', '-c', script], cwd=folder, env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                              start_new_session=True) as example:
            try:
                output = example.communicate(timeout=EXAMPLE_SECONDS)[0]
                status = example.returncode
            except subprocess.TimeoutExpired:
                os.killpg(example.pid, signal.SIGKILL)
                output = example.communicate()[0]
                status = f'no end within {EXAMPLE_SECONDS} s'
        ran += 1
        if status != 0:
            failures.append(f'{name}:{start}: the example ended with {status}:\n{script}\n{output}')
        else:
            print(f'{name}:{start}: ran')
    return failures, ran


def check_fixture(scratch, source_dir, bin_dir):
    """The extraction itself, on a document with each kind of block; returns its failures."""
    path = os.path.join(scratch, 'fixture.md')
    with open(path, 'w', encoding='utf-8') as fixture:
        fixture.write('# tool: a fixture\n\n## SYNOPSIS\n\n```\ndotveil-render --no-such-usage\n```\n\n'
                      '## EXAMPLES\n\n```\ndotveil-render --version >made.txt\n```\n\n'
                      'Text.\n\n    dotveil-headless --version >>made.txt\n    test -s made.txt\n\n'
                      '<!-- example not run: fails on purpose -->\n\n```\ndotveil-render --no-such\n```\n\n'
                      'A definition\n    dotveil-render --not-code-but-a-continuation\n\n'
                      '```\ndotveil-render --no-such-option\n```\n')
    found = [(start, left_out) for start, _, left_out in blocks_of(open(path).read())]
    expected = [(11, False), (17, False), (22, True), (29, False)]
    failures = []
    if found != expected:
        failures.append(f'the fixture\'s blocks were read as {found}, not {expected}')
    got, _ = run_document(path, source_dir, bin_dir, os.path.join(scratch, 'fixture'))
    if len(got) != 1 or not got[0].startswith('fixture.md:29:'):
        failures.append('the fixture\'s one failing example was not the one reported: ' + repr(got))
    return failures


def main():
    source_dir, bin_dir, documents = sys.argv[1], sys.argv[2], sys.argv[3:]
    with tempfile.TemporaryDirectory() as scratch:
        failures, ran = check_fixture(scratch, source_dir, bin_dir), 0
        for document in documents:
            found, count = run_document(document, source_dir, bin_dir, scratch)
            failures += found
            ran += count
        if ran == 0:
            failures.append('the documents hold no example that was run')
    for failure in failures:
        print('FAILED: ' + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
