// The studio's drawing worker: the project's drawing, compiled to WebAssembly (threaded where the
// page may share memory), draws each picture the page asks for from the settings and the files
// the page gave it, and encodes the last one as a PNG on request.
'use strict';

let drawing = null;   // the compiled module, once started
const queue = [];     // messages that came before it was ready
const inputsFolder = '/inputs';

// Lets go of the file the page gave for a slot (depth or texture), and of what was read from it.
function forgetSlot(slot) {
  for (const name of drawing.FS.readdir(inputsFolder)) {
    if (!name.startsWith(slot + '.')) continue;
    drawing.forget(inputsFolder + '/' + name);
    drawing.FS.unlink(inputsFolder + '/' + name);
  }
}

function answer(message) {
  if (message.type === 'file') {
    forgetSlot(message.slot);
    drawing.FS.writeFile(inputsFolder + '/' + message.name, new Uint8Array(message.bytes));
  } else if (message.type === 'forget') {
    forgetSlot(message.slot);
  } else if (message.type === 'draw') {
    const settings = Object.assign({}, message.settings);
    if (settings.depthFile) settings.depthFile = inputsFolder + '/' + settings.depthFile;
    if (settings.textureFile) settings.textureFile = inputsFolder + '/' + settings.textureFile;
    const started = performance.now();
    const result = drawing.draw(settings);
    const ms = performance.now() - started;
    if (result.error) {
      postMessage({type: 'failed', id: message.id, message: result.error});
    } else {
      // A copy of the pixels of its own, handed over to the page without another.
      const pixels = result.pixels.slice().buffer;
      postMessage({type: 'drawn', id: message.id, width: result.width, height: result.height,
                   pixels, ms, note: result.note}, [pixels]);
    }
  } else if (message.type === 'save') {
    const result = drawing.savePng(message.dpi);
    if (result.error) {
      postMessage({type: 'save-failed', message: result.error});
    } else {
      const bytes = result.bytes.slice().buffer;
      postMessage({type: 'saved', bytes}, [bytes]);
    }
  }
}

self.onmessage = (event) => {
  const message = event.data;
  if (message.type !== 'start') {
    if (drawing) answer(message);
    else queue.push(message);
    return;
  }
  const script = message.threaded ? 'studio-draw-mt.js' : 'studio-draw.js';
  importScripts(script);
  createStudioDrawing({
    mainScriptUrlOrBlob: script,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  }).then((module) => {
    drawing = module;
    drawing.FS.mkdir(inputsFolder);
    while (queue.length > 0) answer(queue.shift());
  });
};
