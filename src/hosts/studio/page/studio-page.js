// The studio page: its controls, remembered in the browser's local storage, drive the drawing
// worker; each change asks for a new picture at once, at most one is drawn at a time, and a change
// that comes while one is drawn waits, overtaken by any newer one, until it is done. The picture,
// as the worker draws it, goes into the canvas at its own size.
'use strict';

(function() {
  const storageKey = 'dotveil-studio-settings';
  // The largest file of each kind that is read, in bytes; a larger one is refused unread. A
  // model is read whole, with what assimp makes of it, into the worker's 2 GB: the binary kinds
  // take the most, a 3MF package least, as it unpacks to several times its size.
  const fileLimits = {
    png: 64 << 20, jpg: 32 << 20, jpeg: 32 << 20, pcx: 1 << 20,
    stl: 256 << 20, glb: 256 << 20, obj: 128 << 20, ply: 128 << 20, off: 128 << 20,
    gltf: 128 << 20, '3mf': 64 << 20,
  };
  const modelKinds = ['obj', 'stl', 'ply', 'gltf', 'glb', '3mf', 'off'];
  const slotKinds = {depth: ['png', 'jpg', 'jpeg', 'pcx'].concat(modelKinds), texture: ['png']};
  const defaults = {
    text: 'Dotveil', depth: '0.3333', eyesep: '2.5', dpi: '100', width: '', height: '',
    seed: '1', pattern: 'dots', palette: '1', yaw: '0', pitch: '0',
    'cross-eyed': false, guides: false, reveal: false,
  };
  const paired = ['depth', 'eyesep', 'dpi', 'yaw', 'pitch'];
  const byId = (id) => document.getElementById(id);
  const canvas = byId('stereogram');
  const context = canvas.getContext('2d');
  const statusLine = byId('status');
  const files = {depth: null, texture: null};  // the chosen files' names, as the worker holds them

  // Shared with scripts and tests.
  const studio = {
    worker: null,
    threaded: false,
    nextId: 1,
    drawing: null,       // the request being drawn: {id, inputMs, newFile}
    waiting: null,       // the newest request not yet sent
    lastLatencyMs: null, // from the input event to the canvas, for the last picture shown
    lastDrawMs: null,    // the worker's drawing time of the last picture
    failures: 0,
    fileNames: {},       // the names the user's files have, by slot
  };
  window.studio = studio;
  document.body.dataset.drawings = '0';

  function say(text) {
    statusLine.textContent = text;
  }

  function settingsOf() {
    const settings = {};
    for (const [id, value] of Object.entries(defaults))
      settings[id] = typeof value === 'boolean' ? byId(id).checked : byId(id).value.trim();
    return settings;
  }

  function show(settings) {
    for (const [id, value] of Object.entries(settings)) {
      if (!(id in defaults)) continue;
      const control = byId(id);
      if (typeof defaults[id] === 'boolean') control.checked = Boolean(value);
      else control.value = String(value);
    }
    for (const id of paired) byId(id + '-slider').value = byId(id).value;
  }

  function remembered() {
    try {
      const stored = JSON.parse(localStorage.getItem(storageKey) || '{}');
      return Object.assign({}, defaults, stored && typeof stored === 'object' ? stored : {});
    } catch (e) {
      return Object.assign({}, defaults);
    }
  }

  function remember() {
    try {
      localStorage.setItem(storageKey, JSON.stringify(settingsOf()));
    } catch (e) {
      // A browser that keeps nothing for the page: the settings last until it is closed.
    }
  }

  // What the worker draws from: the settings and the files it holds.
  function request(newFile) {
    const settings = settingsOf();
    settings.depthFile = files.depth || '';
    settings.textureFile = files.texture || '';
    return {id: studio.nextId++, inputMs: performance.now(), settings, newFile};
  }

  function send(wanted) {
    studio.drawing = wanted;
    studio.worker.postMessage({type: 'draw', id: wanted.id, settings: wanted.settings});
  }

  function redraw(newFile) {
    remember();
    const wanted = request(newFile || (studio.waiting && studio.waiting.newFile) || null);
    if (studio.drawing) studio.waiting = wanted;
    else send(wanted);
  }

  function drawNext() {
    studio.drawing = null;
    if (studio.waiting) {
      const wanted = studio.waiting;
      studio.waiting = null;
      send(wanted);
    }
  }

  function shown(message) {
    // A view of the pixels the worker handed over, not a copy; the canvas is given a size only
    // when it changes, as that clears and reallocates it.
    const picture = new ImageData(new Uint8ClampedArray(message.pixels), message.width,
                                  message.height);
    if (canvas.width !== message.width) canvas.width = message.width;
    if (canvas.height !== message.height) canvas.height = message.height;
    context.putImageData(picture, 0, 0);
    studio.lastLatencyMs = performance.now() - studio.drawing.inputMs;
    studio.lastDrawMs = message.ms;
    byId('picture-size').textContent = message.width + ' x ' + message.height + ' pixels,';
    byId('draw-time').textContent = 'drawn in ' + message.ms.toFixed(0) + ' ms' +
        (studio.threaded ? ' on ' + navigator.hardwareConcurrency + ' threads.' : '.');
    say(message.note || '');
    document.body.dataset.drawings = String(Number(document.body.dataset.drawings) + 1);
  }

  function failed(message) {
    studio.failures += 1;
    const slot = studio.drawing.newFile;
    say(slot ? studio.fileNames[slot] + ': ' + message.message : message.message);
    // A file that cannot be drawn is let go, so that the next change draws without it.
    if (slot) forget(slot);
  }

  function forget(slot) {
    files[slot] = null;
    byId(slot + '-file').value = '';
    studio.worker.postMessage({type: 'forget', slot});
    showModelView();
  }

  // The model's turns are offered while a model is the depth file.
  function showModelView() {
    byId('model-view').disabled = !(files.depth && modelKinds.includes(extensionOf(files.depth)));
  }

  function answer(event) {
    const message = event.data;
    if (message.type === 'drawn') shown(message);
    else if (message.type === 'failed') failed(message);
    else if (message.type === 'saved') download(message.bytes);
    else if (message.type === 'save-failed') say(message.message);
    if (message.type === 'drawn' || message.type === 'failed') drawNext();
  }

  function extensionOf(name) {
    const dot = name.lastIndexOf('.');
    return dot < 0 ? '' : name.slice(dot + 1).toLowerCase();
  }

  // Reads a file the user gave for a slot, once its kind and size are known to be taken.
  function take(slot, file) {
    const extension = extensionOf(file.name);
    if (!slotKinds[slot].includes(extension)) {
      say(file.name + ': not a kind of file the studio reads here (it takes ' +
          slotKinds[slot].map((kind) => '.' + kind).join(', ') + ').');
      byId(slot + '-file').value = '';
      return;
    }
    if (file.size > fileLimits[extension]) {
      say(file.name + ': too large (' + file.size + ' bytes; a .' + extension +
          ' file is read up to ' + fileLimits[extension] + ').');
      byId(slot + '-file').value = '';
      return;
    }
    file.arrayBuffer().then((bytes) => {
      files[slot] = slot + '.' + extension;
      studio.fileNames[slot] = file.name;
      studio.worker.postMessage({type: 'file', slot, name: files[slot], bytes}, [bytes]);
      showModelView();
      redraw(slot);
    }, () => say(file.name + ': the browser could not read it.'));
  }

  function download(bytes) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'image/png'}));
    link.download = 'stereogram.png';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  function newSeed() {
    const words = crypto.getRandomValues(new Uint32Array(2));
    return ((BigInt(words[0]) << 32n) | BigInt(words[1])).toString();
  }

  // Each control's line of help, which follows it (or the pair of slider and box it is in), read
  // out with it.
  function describe() {
    let help = 0;
    for (const line of document.querySelectorAll('fieldset small')) {
      const before = line.previousElementSibling;
      if (!before) continue;
      line.id = line.id || 'help-' + ++help;
      const controls = before.matches('input, select, button') ? [before] :
          Array.from(before.querySelectorAll('input, select, button'));
      for (const control of controls) control.setAttribute('aria-describedby', line.id);
    }
  }

  function wire() {
    for (const id of Object.keys(defaults)) {
      const control = byId(id);
      control.addEventListener(control.type === 'checkbox' || control.tagName === 'SELECT' ?
                                   'change' : 'input', () => {
        if (paired.includes(id)) byId(id + '-slider').value = control.value;
        redraw();
      });
    }
    for (const id of paired) {
      byId(id + '-slider').addEventListener('input', (event) => {
        byId(id).value = event.target.value;
        redraw();
      });
    }
    for (const slot of Object.keys(files)) {
      byId(slot + '-file').addEventListener('change', (event) => {
        if (event.target.files.length > 0) take(slot, event.target.files[0]);
      });
    }
    byId('new-dots').addEventListener('click', () => {
      byId('seed').value = newSeed();
      redraw();
    });
    byId('clear-files').addEventListener('click', () => {
      forget('depth');
      forget('texture');
      redraw();
    });
    byId('reset').addEventListener('click', () => {
      show(defaults);
      redraw();
    });
    byId('save').addEventListener('click', () => {
      studio.worker.postMessage({type: 'save', dpi: byId('dpi').value.trim()});
    });
    byId('controls').addEventListener('submit', (event) => event.preventDefault());
    // A file dropped anywhere on the page: a PNG, JPEG or PCX as the depth map.
    document.addEventListener('dragover', (event) => {
      event.preventDefault();
      document.body.classList.add('dropping');
    });
    document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
    document.addEventListener('drop', (event) => {
      event.preventDefault();
      document.body.classList.remove('dropping');
      if (event.dataTransfer.files.length > 0) take('depth', event.dataTransfer.files[0]);
    });
  }

  // A threaded worker where the page is cross-origin isolated (shared memory is allowed), a
  // single-threaded one otherwise.
  studio.threaded = self.crossOriginIsolated === true;
  document.body.dataset.worker = studio.threaded ? 'threaded' : 'single';
  studio.worker = new Worker('studio-worker.js');
  studio.worker.addEventListener('message', answer);
  studio.worker.addEventListener('error', (event) => {
    event.preventDefault();
    say('The drawing could not start: ' + (event.message || 'the worker failed') + '.');
  });
  studio.worker.postMessage({type: 'start', threaded: studio.threaded,
                             threads: navigator.hardwareConcurrency || 1});
  show(remembered());
  showModelView();
  describe();
  wire();
  redraw();
})();
