// The page's side of the browser host (see web_page.h). The page (index.html)
// gives the module its canvas as Module.canvas and, from the start gesture, its
// AudioContext as Module.paycalcAudio; what the program did is kept in
// Module.paycalc for the page and for tests.
mergeInto(LibraryManager.library, {
  $PaycalcWeb__postset: 'PaycalcWeb.init();',
  $PaycalcWeb: {
    // Tone changes are played this far behind the page's clock: later than the
    // page usually wakes a timer, soon enough not to be heard as lag.
    playDelay: 0.1,
    amplitude: 0.18,
    init: function() {
      Module.paycalc = {
        tones: [],       // [atMs, hz] as the program asked, on the page's clock
        scheduled: [],   // [audio seconds, hz, tie, audio clock then] as handed to Web Audio
        ends: [],        // [audio seconds, atMs]: a sounding tone's end, handed over ahead
        texts: [],       // the runs of text on the screen: {x, y, colour, background, text}
        legends: {},     // typed character -> what it gives in the program's layout
        layout: 0,       // the field's typing layout: 0 none, 1 the program's own, 2 plain
        highlight: null, // the highlighted menu choice's box {x1, y1, x2, y2}, or null
        latencies: [],   // ms from a key event to the frame that shows its effect
        pages: [],       // printed pages
        waits: 0,        // sleeps in the browser's event loop
        draws: 0,        // rectangles put on the canvas
        leaving: false,
        ended: null,
      };
      // A page kept for Back and Forward (persisted) is only frozen: the program
      // goes on where it was when the page is shown again. Any other leaving ends it.
      window.addEventListener('pagehide', function(e) {
        if (e.persisted) return;
        Module.paycalc.leaving = true;
        if (PaycalcWeb.wake) PaycalcWeb.wake();
      });
      window.addEventListener('keydown', function(e) {
        if (PaycalcWeb.keyAt === null) PaycalcWeb.keyAt = e.timeStamp;
      }, true);
    },
    wake: null,
    keyAt: null,
    speaker: null,
    offset: null,
    idleTimer: null,
    // The audio clock's moment for a moment of the page's clock. The two are tied
    // once and kept while they agree, so the time between changes stays exact;
    // they are tied again when the audio clock has drifted or was suspended.
    audioTime: function(ctx, atMs) {
      var t = PaycalcWeb.offset === null ? -1 : atMs / 1000 + PaycalcWeb.offset;
      var now = PaycalcWeb.audioNow = ctx.currentTime;
      if (t < now + 0.005 || t > now + PaycalcWeb.playDelay + 0.25) {
        PaycalcWeb.offset = now + PaycalcWeb.playDelay - performance.now() / 1000;
        t = Math.max(now + 0.005, atMs / 1000 + PaycalcWeb.offset);
      }
      return t;
    },
    // The audio moment of a page moment on the clocks as they are tied now, for an
    // end handed over ahead of time.
    audioTimeAhead: function(ctx, atMs) {
      if (PaycalcWeb.offset === null) return null;
      return Math.max(ctx.currentTime + 0.005, atMs / 1000 + PaycalcWeb.offset);
    },
  },

  paycalc_web_screen__deps: ['$PaycalcWeb'],
  paycalc_web_screen: function(width, height) {
    var canvas = Module.canvas;
    canvas.width = width;
    canvas.height = height;
    if (Module.paycalcFit) Module.paycalcFit();
  },

  paycalc_web_draw__deps: ['$PaycalcWeb'],
  paycalc_web_draw: function(rgba, x, y, w, h) {
    Module.paycalc.draws++;
    var ctx = Module.canvas.getContext('2d');
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4).slice();
    ctx.putImageData(new ImageData(pixels, w, h), x, y);
    if (PaycalcWeb.keyAt !== null) {
      var keyAt = PaycalcWeb.keyAt;
      PaycalcWeb.keyAt = null;
      requestAnimationFrame(function() {
        var list = Module.paycalc.latencies;
        list.push(performance.now() - keyAt);
        if (list.length > 1000) list.shift();
      });
    }
  },

  paycalc_web_wait__deps: ['$PaycalcWeb', '$callUserCallback'],
  paycalc_web_wait: function(ms) {
    Module.paycalc.waits++;
    return Asyncify.handleSleep(function(wakeUp) {
      var done = false;
      var timer = null;
      var finish = function() {
        if (done) return;
        done = true;
        clearTimeout(timer);
        PaycalcWeb.wake = null;
        callUserCallback(wakeUp);
      };
      timer = setTimeout(finish, ms);
      PaycalcWeb.wake = function() { clearTimeout(timer); timer = setTimeout(finish, 0); };
    });
  },

  paycalc_web_key_taken__deps: ['$PaycalcWeb'],
  paycalc_web_key_taken: function() {
    if (PaycalcWeb.wake) PaycalcWeb.wake();
  },

  paycalc_web_leaving: function() {
    return Module.paycalc.leaving ? 1 : 0;
  },

  paycalc_web_tone__deps: ['$PaycalcWeb'],
  paycalc_web_tone: function(atMs, hz) {
    Module.paycalc.tones.push([atMs, hz]);
    var ctx = Module.paycalcAudio;
    if (!ctx) return;
    var s = PaycalcWeb.speaker;
    if (hz > 0 && !s) {
      s = PaycalcWeb.speaker = { osc: ctx.createOscillator(), gain: ctx.createGain(), hz: 0 };
      s.osc.type = 'square';
      s.gain.gain.value = 0;
      s.osc.connect(s.gain).connect(ctx.destination);
      s.osc.start();
    }
    if (!s) return;
    clearTimeout(PaycalcWeb.idleTimer);
    if (ctx.state === 'suspended') ctx.resume();
    var t = PaycalcWeb.audioTime(ctx, atMs);
    Module.paycalc.scheduled.push([t, hz, PaycalcWeb.offset, PaycalcWeb.audioNow]);
    // An end handed over ahead for this moment or later gives way to this change.
    s.osc.frequency.cancelScheduledValues(t);
    s.gain.gain.cancelScheduledValues(t);
    if (hz > 0) s.osc.frequency.setValueAtTime(hz, t);
    s.gain.gain.setValueAtTime(hz > 0 ? PaycalcWeb.amplitude : 0, t);
    s.hz = hz;
    // A silent speaker still costs the audio thread its work; after a quiet spell
    // the oscillator goes and the audio clock is suspended until the next tone.
    if (hz === 0) {
      PaycalcWeb.idleTimer = setTimeout(function() {
        if (PaycalcWeb.speaker !== s || s.hz !== 0) return;
        s.osc.stop();
        s.osc.disconnect();
        PaycalcWeb.speaker = null;
        ctx.suspend();
      }, 2000);
    }
  },

  paycalc_web_tone_ends__deps: ['$PaycalcWeb'],
  paycalc_web_tone_ends: function(atMs) {
    var ctx = Module.paycalcAudio;
    var s = PaycalcWeb.speaker;
    if (!ctx || !s || s.hz === 0) return;
    var t = PaycalcWeb.audioTimeAhead(ctx, atMs);
    if (t === null) return;
    Module.paycalc.ends.push([t, atMs]);
    if (Module.paycalc.ends.length > 1000) Module.paycalc.ends.shift();
    s.gain.gain.setValueAtTime(0, t);
  },

  paycalc_web_texts: function(pointer) {
    var runs = [];
    var text = UTF8ToString(pointer);
    if (text) {
      var lines = text.slice(0, -1).split('\n');
      for (var i = 0; i < lines.length; ++i) {
        var f = lines[i].split('\t');
        runs.push({ y: +f[0], x: +f[1], colour: +f[2], background: +f[3], text: f.slice(4).join('\t') });
      }
    }
    Module.paycalc.texts = runs;
    if (Module.paycalcTexts) Module.paycalcTexts(runs);
  },

  paycalc_web_layout: function(layout) {
    Module.paycalc.layout = layout;
    if (Module.paycalcLayout) Module.paycalcLayout(layout);
  },

  paycalc_web_highlight: function(x1, y1, x2, y2) {
    var box = x2 < x1 ? null : { x1: x1, y1: y1, x2: x2, y2: y2 };
    Module.paycalc.highlight = box;
    if (Module.paycalcHighlight) Module.paycalcHighlight(box);
  },

  paycalc_web_legends: function(lines) {
    var list = UTF8ToString(lines).split('\n');
    var legends = {};
    for (var i = 0; i < 94; ++i) legends[String.fromCharCode(33 + i)] = list[i];
    Module.paycalc.legends = legends;
  },

  paycalc_web_page: function(strokes, count, widthUnits, heightUnits, dotUnits, pdf, pdfLength, prn, prnLength) {
    var page = {
      strokes: new Int32Array(HEAP32.buffer, strokes, count * 4).slice(),
      widthUnits: widthUnits,
      heightUnits: heightUnits,
      dotUnits: dotUnits,
      pdf: new Uint8Array(HEAPU8.buffer, pdf, pdfLength).slice(),
      prn: new Uint8Array(HEAPU8.buffer, prn, prnLength).slice(),
    };
    Module.paycalc.pages.push(page);
    if (Module.paycalcPrinted) Module.paycalcPrinted(page);
  },

  paycalc_web_ended: function(code) {
    Module.paycalc.ended = code;
    if (Module.paycalcEnded) Module.paycalcEnded(code);
  },
});
