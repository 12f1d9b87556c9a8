// The page around Dotveil's canvas: the state the web host shares with the page, keeping the
// working folder in the browser's storage, adding the user's files (picker and drop),
// downloading the folder's files and the screen (Save). Loaded before dotveil.js, which reads
// Module.
'use strict';

var Module = (function() {
  const folder = '/dotveil';
  const statusLine = document.getElementById('status');
  const downloads = document.getElementById('download');
  const picker = document.getElementById('picker');
  const saveButton = document.getElementById('save');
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
    ready: false,         // the folder is laid out and kept
    addedFiles: [],       // files the user added, waiting for the program to take them
    filesReading: 0,      // files the user added that are still being read
    keyEvents: [],        // key-down events, waiting for the program to take them
    resized: false,       // the page changed its size since the program last looked
    saveAsked: false,     // Save was clicked: the program writes the screen as a PNG
    saves: 0,             // screens downloaded

    hasEvents() {
      return page.keyEvents.length > 0 || page.addedFiles.length > 0 || page.resized ||
             page.saveAsked;
    },

    // The largest file of each kind (its extension in capitals) read for the user, as the
    // program gives it; a larger file is refused before it is read.
    addableLimits: new Map(),
    setAddableLimits(table) {
      for (const entry of table.split(',')) {
        const [extension, bytes] = entry.split(' ');
        page.addableLimits.set(extension, Number(bytes));
      }
    },

    wakeProgram() {
      if (page.wake) page.wake();
    },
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
      // The program no longer answers: nobody would write the screen.
      saveButton.disabled = true;
    },

    // Hands bytes to the browser as a downloaded file of this name.
    download(name, bytes, type) {
      const url = URL.createObjectURL(new Blob([bytes], {type: type}));
      const link = document.createElement('a');
      link.href = url;
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function() { URL.revokeObjectURL(url); }, 1000);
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
    page.download(name, Module.FS.readFile(folder + '/' + name), 'application/octet-stream');
  }

  // The program takes the files when it next looks at the keyboard, through its own rules for
  // names, and says in the status line what it added.
  async function addFiles(files) {
    page.filesReading += files.length;
    for (const file of files) {
      const dot = file.name.lastIndexOf('.');
      const most = page.addableLimits.get(dot < 0 ? '' : file.name.slice(dot + 1).toUpperCase());
      if (most !== undefined && file.size > most) {
        page.showStatus(file.name + ' was not added: it is larger than ' +
                        Math.floor(most / 1048576) + ' MB, the most a ' +
                        file.name.slice(dot + 1).toUpperCase() + ' file may be');
        page.filesReading--;
        continue;
      }
      try {
        page.addedFiles.push({name: file.name, bytes: new Uint8Array(await file.arrayBuffer())});
      } catch (error) {
        page.showStatus(file.name + ' was not added: ' + error);
      } finally {
        page.filesReading--;
      }
    }
    page.wakeProgram();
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
  // The program writes the screen as it next looks at the keyboard, and hands it back.
  saveButton.addEventListener('click', function(event) {
    event.currentTarget.blur();
    page.saveAsked = true;
    page.wakeProgram();
  });

  // Browsers start sound only from a user's action: the first key starts it.
  function startSound() {
    if (page.audio) return;
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (AudioContext) page.audio = new AudioContext();
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(function() {});
    }
  }

  // Every key goes to the program, which reads it through its key table. Alt+Enter, the
  // window's full-screen key, is done here at once (a browser allows full screen only inside
  // the key's own event); the table gives the program nothing for it.
  window.addEventListener('keydown', function(event) {
    page.lastKeyMs = performance.now();
    startSound();
    if (event.key === 'Enter' && event.altKey) toggleFullScreen();
    page.keyEvents.push({key: event.key, ctrl: event.ctrlKey, alt: event.altKey,
                         meta: event.metaKey});
    // Ctrl and Meta shortcuts stay the browser's; every other key is the program's alone.
    if (!event.ctrlKey && !event.metaKey) event.preventDefault();
    page.wakeProgram();
  });
  window.addEventListener('resize', function() {
    page.resized = true;
    page.wakeProgram();
  });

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
