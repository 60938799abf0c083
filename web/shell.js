// The page side of the game: loading progress, the WebGL 2 check and the program's module.
(function () {
  var probe = document.createElement('canvas');
  if (!probe.getContext('webgl2')) {
    document.getElementById('nowebgl').hidden = false;
    document.getElementById('loading').hidden = true;
  }
  window.Module = {
    canvas: document.getElementById('canvas'),
    setStatus: function (text) {
      var m = /\((\d+(\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) document.getElementById('bar-fill').style.width = (100 * m[1] / m[3]) + '%';
    },
    onRuntimeInitialized: function () {
      document.getElementById('loading').hidden = true;
    },
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); }
  };
})();
