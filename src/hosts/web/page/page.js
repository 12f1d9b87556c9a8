// The page around Dotveil's canvas: the state the web host shares with the page, keeping the
// working folder in the browser's storage, adding the user's files (picker and drop) and
// downloading the folder's files. Loaded before dotveil.js, which reads Module.
'use strict';

var Module = (function() {
  const folder = '/dotveil';
  const statusLine = document.getElementById('status');
  const downloads = document.getElementById('download');
  const picker = document.getElementById('picker');
  const statusShowMs = 6000;
  let statusTimer = null;

  const page = {
    canvas: document.getElementById('screen'),
    stage: document.getElementById('stage'),
    // Shared with the web host (and read by the browser tests).
    presents: 0,          // pictures drawn into the canvas
    bells: 0,             // bells rung
    firstWaitMs: null,    // when the program first waited for a key: the title is up
    waiting: false,       // the program waits for a key and none has come
    wake: null,           // wakes the waiting program
    lastKeyMs: null,      // when the last key came
    answeredKeyMs: null,
    lastWaitMs: null,     // when the program first waited after it
    audio: null,
    bellEnd: 0,
    storage: false,       // the folder is kept in the browser's storage
    syncing: false,       // the folder is being written to the storage
    syncAgain: false,
    ready: false,         // the folder is laid out: files can be added
    ended: false,

    showStatus(text) {
      console.log('dotveil: ' + text);
      if (page.ended) return;
      statusLine.textContent = text;
      clearTimeout(statusTimer);
      statusTimer = setTimeout(function() { statusLine.textContent = ''; }, statusShowMs);
    },

    showEnded(text) {
      page.showStatus(text);
      clearTimeout(statusTimer);
      page.ended = true;
    },

    // Writes the folder to the browser's storage; a request while a write runs starts one
    // more after it.
    persistFiles() {
      page.ready = true;
      if (!page.storage) {
        page.listFiles();
        return;
      }
      if (page.syncing) {
        page.syncAgain = true;
        return;
      }
      page.syncing = true;
      Module.FS.syncfs(false, function(error) {
        page.syncing = false;
        if (error) page.showStatus('cannot keep the files in the browser: ' + error);
        if (page.syncAgain) {
          page.syncAgain = false;
          page.persistFiles();
        }
        page.listFiles();
      });
    },

    // The folder's files in the download list.
    listFiles() {
      let names = [];
      try {
        names = Module.FS.readdir(folder).filter(function(name) {
          return Module.FS.isFile(Module.FS.stat(folder + '/' + name).mode) && !name.endsWith('.tmp');
        });
      } catch (error) {
        return;
      }
      names.sort(function(a, b) { return a.localeCompare(b); });
      const shown = Array.from(downloads.options).slice(1).map(function(o) { return o.value; });
      if (shown.join('/') === names.join('/')) return;
      while (downloads.options.length > 1) downloads.remove(1);
      for (const name of names) downloads.add(new Option(name, name));
    },
  };

  function download(name) {
    const bytes = Module.FS.readFile(folder + '/' + name);
    const url = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(url); }, 1000);
  }

  // Called directly, not through ccall, which would wait for the sleeping program to finish.
  function addFile(name, bytes) {
    const nameSize = Module.lengthBytesUTF8(name) + 1;
    const namePointer = Module._malloc(nameSize);
    const bytesPointer = Module._malloc(Math.max(bytes.length, 1));
    try {
      Module.stringToUTF8(name, namePointer, nameSize);
      Module.HEAPU8.set(bytes, bytesPointer);
      return Module.UTF8ToString(
          Module._dotveil_add_user_file(namePointer, bytesPointer, bytes.length));
    } finally {
      Module._free(namePointer);
      Module._free(bytesPointer);
    }
  }

  // Each file through the program's own rules for names (dotveil_add_user_file).
  async function addFiles(files) {
    if (!page.ready) {
      page.showStatus('Dotveil is still starting; add the files again in a moment.');
      return;
    }
    const added = [];
    for (const file of files) {
      const bytes = new Uint8Array(await file.arrayBuffer());
      const refusal = addFile(file.name, bytes);
      if (refusal) {
        page.showStatus(refusal);
      } else {
        added.push(file.name);
      }
    }
    if (added.length > 0) {
      page.showStatus('added ' + added.join(', '));
      page.persistFiles();
    }
  }

  document.getElementById('add').addEventListener('click', function(event) {
    event.currentTarget.blur();
    picker.click();
  });
  picker.addEventListener('change', function() {
    addFiles(Array.from(picker.files));
    picker.value = '';
  });
  downloads.addEventListener('change', function() {
    const name = downloads.value;
    downloads.selectedIndex = 0;
    downloads.blur();
    if (name) download(name);
  });
  downloads.addEventListener('focus', function() { page.listFiles(); });

  window.addEventListener('keydown', function() { page.lastKeyMs = performance.now(); }, true);

  document.addEventListener('dragover', function(event) {
    event.preventDefault();
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', function() {
    document.body.classList.remove('dropping');
  });
  document.addEventListener('drop', function(event) {
    event.preventDefault();
    document.body.classList.remove('dropping');
    if (event.dataTransfer && event.dataTransfer.files.length > 0)
      addFiles(Array.from(event.dataTransfer.files));
  });
  // What the program saved last goes to the storage before the page goes.
  document.addEventListener('visibilitychange', function() {
    if (document.visibilityState === 'hidden' && page.ready) page.persistFiles();
  });

  return {
    page: page,
    canvas: page.canvas,
    print: function(text) { console.log(text); },
    printErr: function(text) { console.error(text); },
  };
})();
