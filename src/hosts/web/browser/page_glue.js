// The page's side of the web host, linked into dotveil.js as a library (--js-library): each
// function is one the program calls (declared, with what it does, in page_glue.h). The page
// script (page.js) makes Module.page: the canvas, its stage, the status line and the state the
// host shares with it.
mergeInto(LibraryManager.library, {
  page_show_pixels: function(rgba, width, height) {
    const canvas = Module.page.canvas;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    canvas.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
    Module.page.presents++;
  },
  page_stage_width: function() {
    return Math.floor(Module.page.stage.clientWidth * window.devicePixelRatio);
  },
  page_stage_height: function() {
    return Math.floor(Module.page.stage.clientHeight * window.devicePixelRatio);
  },
  page_place_canvas: function(x, y, width, height) {
    const style = Module.page.canvas.style;
    const ratio = window.devicePixelRatio;
    style.left = (x / ratio) + 'px';
    style.top = (y / ratio) + 'px';
    style.width = (width / ratio) + 'px';
    style.height = (height / ratio) + 'px';
    style.visibility = 'visible';
  },
  page_has_events: function() {
    return Module.page.hasEvents() ? 1 : 0;
  },
  page_wait_for_key: function(timeout_ms) {
    Asyncify.handleSleep(function(wakeUp) {
      const page = Module.page;
      const now = performance.now();
      if (page.firstWaitMs === null) page.firstWaitMs = now;
      // The first wait after a key: the program has answered it.
      if (page.answeredKeyMs !== page.lastKeyMs) {
        page.answeredKeyMs = page.lastKeyMs;
        page.lastWaitMs = now;
      }
      page.waiting = true;
      let woken = false;
      const wake = function() {
        if (woken) return;
        woken = true;
        page.waiting = false;
        page.wake = null;
        clearTimeout(timer);
        // After the event handler that woke the program has returned.
        Promise.resolve().then(wakeUp);
      };
      const timer = setTimeout(wake, timeout_ms);
      page.wake = wake;
    });
  },
  page_take_key_event: function(key, size) {
    const event = Module.page.keyEvents.shift();
    if (!event) return -1;
    stringToUTF8(event.key, key, size);
    return (event.ctrl ? 1 : 0) | (event.alt ? 2 : 0) | (event.meta ? 4 : 0);
  },
  page_take_save_request: function() {
    const asked = Module.page.saveAsked;
    Module.page.saveAsked = false;
    return asked ? 1 : 0;
  },
  page_download_file: function(name, bytes, size, type) {
    // A copy: the program's memory may move or be reused once this returns.
    const copy = HEAPU8.slice(bytes, bytes + size);
    Module.page.download(UTF8ToString(name), copy, UTF8ToString(type));
    Module.page.saves++;
  },
  page_take_resize: function() {
    const resized = Module.page.resized;
    Module.page.resized = false;
    return resized ? 1 : 0;
  },
  page_yield: function() {
    Asyncify.handleSleep(function(wakeUp) {
      const channel = new MessageChannel();
      channel.port1.onmessage = function() { wakeUp(); };
      channel.port2.postMessage(0);
    });
  },
  page_ring_bell: function(hz, duration_ms, fade_ms, max_queued) {
    const page = Module.page;
    page.bells++;
    const audio = page.audio;
    if (!audio) return;
    const now = audio.currentTime;
    const duration = duration_ms / 1000;
    const fade = fade_ms / 1000;
    const start = Math.max(now, page.bellEnd);
    if (start - now >= duration * max_queued) return;
    const tone = audio.createOscillator();
    tone.type = 'square';
    tone.frequency.value = hz;
    const volume = audio.createGain();
    volume.gain.setValueAtTime(0, start);
    volume.gain.linearRampToValueAtTime(0.2, start + fade);
    volume.gain.setValueAtTime(0.2, start + duration - fade);
    volume.gain.linearRampToValueAtTime(0, start + duration);
    tone.connect(volume).connect(audio.destination);
    tone.start(start);
    tone.stop(start + duration);
    page.bellEnd = start + duration;
  },
  page_canvas_png: function(size) {
    const url = Module.page.canvas.toDataURL('image/png');
    const comma = url.indexOf(',');
    if (comma < 0) return 0;
    const text = atob(url.substring(comma + 1));
    const bytes = _malloc(text.length);
    if (!bytes) return 0;
    for (let i = 0; i < text.length; i++) HEAPU8[bytes + i] = text.charCodeAt(i);
    HEAP32[size >> 2] = text.length;
    return bytes;
  },
  page_mount_storage__deps: ['$FS', '$IDBFS'],
  page_mount_storage: function(path) {
    return Asyncify.handleSleep(function(wakeUp) {
      const folder = UTF8ToString(path);
      try {
        FS.mkdir(folder);
        FS.mount(IDBFS, {}, folder);
      } catch (error) {
        console.error('dotveil: no folder for the files:', error);
        wakeUp(0);
        return;
      }
      FS.syncfs(true, function(error) {
        if (error) console.error('dotveil: the browser keeps no files:', error);
        Module.page.storage = !error;
        wakeUp(error ? 0 : 1);
      });
    });
  },
  page_take_added_file: function(name, bytes, size) {
    const file = Module.page.addedFiles.shift();
    if (!file) return 0;
    const nameSize = lengthBytesUTF8(file.name) + 1;
    const namePointer = _malloc(nameSize);
    const bytesPointer = _malloc(Math.max(file.bytes.length, 1));
    stringToUTF8(file.name, namePointer, nameSize);
    HEAPU8.set(file.bytes, bytesPointer);
    HEAP32[name >> 2] = namePointer;
    HEAP32[bytes >> 2] = bytesPointer;
    HEAP32[size >> 2] = file.bytes.length;
    return 1;
  },
  page_set_addable_limits: function(table) {
    Module.page.setAddableLimits(UTF8ToString(table));
  },
  page_persist_files: function() {
    Module.page.persistFiles();
  },
  page_show_status: function(text) {
    Module.page.showStatus(UTF8ToString(text));
  },
  page_show_ended: function(text) {
    Module.page.showEnded(UTF8ToString(text));
  },
});
